/*
 * Replaces whole files on POSIX by filling a temporary file beside the target, flushing it and
 * renaming it over the target, and reads whole files back. Write drives the steps in that fixed
 * order, while a scope object owns the descriptor and the temporary name, so a throw from a step
 * before the rename cleans up both. The folder flush that follows either happens at once or is
 * recorded in the thread's outermost batch, whose destructor performs it. Leftovers of dead
 * processes are recognised by the process id embedded in the temporary name.
 */
#include "engine/Storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include "engine/Core/Log.h"

namespace Engine {
namespace {

// The innermost live batch of this thread, or null. Being thread-local, a batch never delays the
// folder flushes of writes made on other threads.
thread_local AtomicFile::FolderSyncBatch* tBatch = nullptr;
std::atomic<std::uint64_t> gFolderSyncs{0};

[[noreturn]] void Fail(int error, std::string_view step, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(),
                            fmt::format("AtomicFile: cannot {} '{}'", step, path.string()));
}

// Closes the descriptor and removes the temporary file unless the write got through.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
    }
    // A copy would close the same descriptor and unlink the same path a second time.
    // CreateTemporary can still return one by value because the object is built directly in the
    // caller.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // Closes the descriptor; returns the error of close, 0 when it succeeded.
    int Close() {
        int result = ::close(fd_);
        // Cleared even when close failed, so the destructor does not close the number again;
        // another thread may have been given it by then.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void MarkRenamed() { renamed_ = true; }

private:
    int fd_;
    std::filesystem::path path_;
    bool renamed_ = false;
};

// A name no other writer (thread or process) picks at the same moment; O_EXCL settles the rest.
// The form ".<target>.<pid>-<counter>-<ticks>.tmp" is read back by WriterOf.
std::string TemporaryName(const std::filesystem::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The tag holds no dot, so the last dot before ".tmp" always separates it from the target's
    // name, even for a target such as "save.json". WriterOf depends on this.
    return fmt::format(".{}.{}-{}-{:x}.tmp", target.filename().string(), ::getpid(),
                       counter.fetch_add(1, std::memory_order_relaxed), ticks & 0xffffff);
}

TemporaryFile CreateTemporary(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path path = folder / TemporaryName(target);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return TemporaryFile(fd, path);
        }
        // Only a name collision is worth another try with a fresh name; any other error, or a
        // collision on the 101st try, is reported.
        if (errno != EEXIST || attempt == 100) {
            Fail(errno, "create a temporary file for", target);
        }
    }
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno, "write", path);
        }
        // write may accept only part of the data: if 4 of 10 bytes are taken, the next pass offers
        // the remaining 6. Empty input skips the loop and leaves an empty file.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int Retrying(auto call) {
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Makes the rename itself durable. Some file systems cannot flush a folder; nothing more can be
// done there, so that is not an error.
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    // A bare name such as "save.json" has an empty parent path, which open would reject, so the
    // current folder stands in.
    return target.parent_path().empty() ? "." : target.parent_path();
}

void SyncFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    // Counted before the folder is opened, so attempts that fail are included.
    gFolderSyncs.fetch_add(1, std::memory_order_relaxed);
    int fd = Retrying([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        Fail(errno, "open the folder of", target);
    }
    int result = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        Fail(error, "flush the folder of", target);
    }
}

// The process id in a temporary file's name, or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name) {
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < 2 + kEnd.size() || name.front() != '.' || !name.ends_with(kEnd)) {
        return 0;
    }
    // For ".save.json.4242-0-1f.tmp" the stem is ".save.json.4242-0-1f", the tag "4242-0-1f" and
    // the result 4242.
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kEnd.size());
    const std::size_t dot = stem.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) {
        return 0;
    }
    const std::string_view tag = stem.substr(dot + 1);  // <pid>-<counter>-<ticks>
    const std::size_t dash = tag.find('-');
    if (dash == 0 || dash == std::string_view::npos ||
        tag.find('-', dash + 1) == std::string_view::npos) {
        return 0;
    }
    pid_t pid = 0;
    for (char c : tag.substr(0, dash)) {
        // Checking before the multiplication keeps pid within 32 bits: at most 100,000,000 * 10 +
        // 9 = 1,000,000,009.
        if (c < '0' || c > '9' || pid > 100'000'000) {
            return 0;
        }
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    int removed = 0;
    // If the folder cannot be opened, the error overload yields an end iterator, so the loop is
    // skipped and 0 is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t writer = WriterOf(entry.path().filename().string());
        std::error_code entryError;
        // Files of this very process are left alone because another of its threads may be between
        // creating and renaming one.
        if (writer <= 0 || writer == ::getpid() || !entry.is_regular_file(entryError)) {
            continue;
        }
        // A writer that still runs may rename its file at any moment; EPERM means it runs too.
        if (::kill(writer, 0) == 0 || errno == EPERM) {
            // Signal 0 delivers nothing and only asks whether the process exists. A file whose
            // process id now belongs to an unrelated process is therefore kept too.
            continue;
        }
        if (std::filesystem::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    return removed;
}

void AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes) {
    TemporaryFile temporary = CreateTemporary(target);
    WriteAll(temporary.fd(), bytes, temporary.path());
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete content.
    if (Retrying([&] { return ::fsync(temporary.fd()); }) != 0) {
        Fail(errno, "flush", temporary.path());
    }
    if (int error = temporary.Close(); error != 0) {
        Fail(error, "close", temporary.path());
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        Fail(errno, "replace", target);
    }
    temporary.MarkRenamed();
    if (tBatch) {
        // Recording in the outermost batch leaves the inner ones with empty sets, so they flush
        // nothing when they end. The set keeps one entry per folder path, however many files went
        // into it.
        FolderSyncBatch* outermost = tBatch;
        while (outermost->outer_) {
            outermost = outermost->outer_;
        }
        outermost->folders_.insert(FolderOf(target));
    } else {
        SyncFolder(target);
    }
}

AtomicFile::FolderSyncBatch::FolderSyncBatch() : outer_(tBatch) {
    tBatch = this;
}

AtomicFile::FolderSyncBatch::~FolderSyncBatch() {
    // Restores the enclosing batch, so nested batches must end on their own thread in reverse
    // order of creation.
    tBatch = outer_;
    for (const std::filesystem::path& folder : folders_) {
        // An exception leaving a destructor would terminate the program. Catching inside the loop
        // also lets the remaining folders be flushed after one fails.
        try {
            // SyncFolder flushes the folder of the path it is given.
            SyncFolder(folder / ".");
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
    }
}

std::uint64_t AtomicFile::folderSyncCount() {
    return gFolderSyncs.load(std::memory_order_relaxed);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    int fd = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail(errno, "open", path);
    }
    std::string bytes;
    struct stat info {};
    // The size is only a hint that saves reallocations; the loop below reads until end of file, so
    // a failed fstat or a file that changes size does no harm.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            int error = errno;
            ::close(fd);
            Fail(error, "read", path);
        }
        // Zero means end of file. An existing empty file thus gives an empty string, distinct from
        // the nullopt of a missing one.
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
}

}  // namespace Engine
