/*
 * Checks on a real folder that an atomic write replaces a file completely or leaves the old one
 * whole. The fixture gives each test its own empty folder; the tests write and read back through
 * AtomicFile, and some also list the folder to catch stray temporary files. Failures are provoked
 * through the operating system: a missing folder, a folder in the target's place, a file size
 * limit, removed write permission and a killed child process. Whatever a test changes outside its
 * folder, such as the process's size limit and signal handling, it must put back before it ends.
 */
#include "engine/Storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Engine::AtomicFile;
namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running at the same time out of each
        // other's folders.
        folder_ = fs::temp_directory_path() /
                  ("shinebox-atomic-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown could have left files under
        // this same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The read-only test takes write permission off the folder; without it, an ordinary user
        // could not remove the entries inside.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    fs::path folder_;
};

// Bytes of every value, so a lost or reordered byte shows.
std::string Pattern(std::size_t size, unsigned seed) {
    // The same size and seed give the same bytes, so a test can call Pattern again for the
    // expected content instead of keeping it.
    std::mt19937 bytes(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(bytes());
    }
    return text;
}

TEST_F(AtomicFileTest, ReplacesWithExactlyTheNewBytesAndLeavesNoTemporaryFile) {
    fs::path target = folder_ / "save.dat";
    EXPECT_EQ(AtomicFile::Read(target), std::nullopt);

    // Long first, then short: if the second write reused the old file without truncating it,
    // 199000 old bytes would trail the new 1000.
    std::string longer = Pattern(200000, 1);
    std::string shorter = Pattern(1000, 2);
    AtomicFile::Write(target, longer);
    EXPECT_EQ(AtomicFile::Read(target), longer);
    AtomicFile::Write(target, shorter);
    EXPECT_EQ(AtomicFile::Read(target), shorter);
    AtomicFile::Write(target, "");
    EXPECT_EQ(AtomicFile::Read(target), std::string());
    EXPECT_EQ(Names(), std::vector<std::string>{"save.dat"});
}

TEST_F(AtomicFileTest, ABatchFlushesEachFolderOnceAtItsEnd) {
    const fs::path other = folder_ / "sub";
    fs::create_directories(other);
    // The counter is shared by the whole process, so the checks compare against its value here,
    // not against zero.
    const std::uint64_t start = AtomicFile::folderSyncCount();
    AtomicFile::Write(folder_ / "alone.dat", "a");
    EXPECT_EQ(AtomicFile::folderSyncCount(), start + 1);  // outside a batch: one per write
    {
        AtomicFile::FolderSyncBatch batch;
        for (int i = 0; i < 5; ++i) {
            AtomicFile::Write(folder_ / ("key" + std::to_string(i) + ".dat"), Pattern(30, i));
            // Batched writes are readable at once; only the flush of the folder waits.
            EXPECT_EQ(AtomicFile::Read(folder_ / ("key" + std::to_string(i) + ".dat")),
                      Pattern(30, i));
        }
        {
            AtomicFile::FolderSyncBatch nested;  // the outer batch flushes its folders too
            AtomicFile::Write(other / "nested.dat", "n");
            AtomicFile::Write(folder_ / "key0.dat", "again");
        }
        // Still only the flush from alone.dat: the end of the nested batch flushes nothing while
        // the outer one is open.
        EXPECT_EQ(AtomicFile::folderSyncCount(), start + 1);
    }
    // Seven batched writes, six into folder_ and one into sub, add two flushes: 1 + 2 = 3.
    EXPECT_EQ(AtomicFile::folderSyncCount(), start + 3);  // the two folders, once each
    EXPECT_EQ(AtomicFile::Read(folder_ / "key0.dat"), "again");
    EXPECT_EQ(AtomicFile::Read(other / "nested.dat"), "n");
    // The batch has ended: writes flush their folder again.
    AtomicFile::Write(folder_ / "after.dat", "b");
    EXPECT_EQ(AtomicFile::folderSyncCount(), start + 4);
}

// A missing file reads as nullopt, but a path that exists and cannot be read as a file has to
// throw, so callers can tell the two apart.
TEST_F(AtomicFileTest, ReadThrowsForAFolderInPlaceOfTheFile) {
    fs::create_directory(folder_ / "folder");
    EXPECT_THROW(AtomicFile::Read(folder_ / "folder"), std::system_error);
}

TEST_F(AtomicFileTest, FailuresThrowNameThePathAndKeepTheOldFile) {
    fs::path missing = folder_ / "no-such-folder" / "save.dat";
    try {
        AtomicFile::Write(missing, "x");
        FAIL() << "wrote into a missing folder";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos)
            << error.what();
    }

    // A folder where the file should be: the rename fails after the temporary file was written.
    fs::create_directory(folder_ / "taken");
    fs::path target = folder_ / "save.dat";
    AtomicFile::Write(target, "old");
    EXPECT_THROW(AtomicFile::Write(folder_ / "taken", "new"), std::system_error);
    EXPECT_EQ(AtomicFile::Read(target), "old");

    // A write cut short by the file size limit (which binds even a privileged user).
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error code that
    // can be checked below.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as saved, so the process may raise the
    // soft one back without privileges.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
        AtomicFile::Write(target, Pattern(100000, 3));
        // ADD_FAILURE carries on where FAIL would return from the test, leaving the limit and the
        // ignored signal in force for later tests.
        ADD_FAILURE() << "a write past the size limit succeeded";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::file_too_large) << error.what();
        EXPECT_NE(std::string(error.what()).find("cannot write"), std::string::npos);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(AtomicFile::Read(target), "old");

    std::vector<std::string> names = Names();
    // Directory iteration has no fixed order, so the names are sorted before the comparison, which
    // also shows that no failed write left a temporary file.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.dat", "taken"}));
}

TEST_F(AtomicFileTest, ReadOnlyFolderThrowsAndKeepsTheOldFile) {
    fs::path target = folder_ / "save.dat";
    AtomicFile::Write(target, "old");
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not stop a privileged user, so the write would succeed and prove nothing.
    // TearDown still runs after the skip.
    if (::access(folder_.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user may write into read-only folders";
    }
    try {
        AtomicFile::Write(target, "new");
        ADD_FAILURE() << "wrote into a read-only folder";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::permission_denied) << error.what();
    }
    EXPECT_EQ(AtomicFile::Read(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"save.dat"});
}

// A writer killed at random moments leaves one whole version: never a torn file, never none.
TEST_F(AtomicFileTest, KilledWriterLeavesOneWholeVersion) {
    fs::path target = folder_ / "save.dat";
    const std::string first = Pattern(400000, 4);
    const std::string second = Pattern(250000, 5);
    // A whole version must exist before the first kill; otherwise a missing file would not count
    // as a failure.
    AtomicFile::Write(target, first);
    std::mt19937 moments(2024);
    for (int round = 0; round < 8; ++round) {
        // The child sends one byte after each finished write, which tells the parent how far it
        // has got.
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test runner it was forked from, so it leaves only
        // by the kill or by _exit, which skips the exit handlers and buffered output copied from
        // the parent.
        if (child == 0) {
            ::close(done[0]);
            try {
                for (int i = 0;; ++i) {
                    // The versions differ in length and content, so a mixture of them equals
                    // neither.
                    AtomicFile::Write(target, i % 2 == 0 ? second : first);
                    char tick = 1;
                    if (::write(done[1], &tick, 1) != 1) {
                        ::_exit(2);
                    }
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        ::close(done[1]);
        // Let it finish a few writes, then kill it somewhere inside the next one.
        int writes = 1 + static_cast<int>(moments() % 3);
        char tick = 0;
        for (int i = 0; i < writes; ++i) {
            // The parent has closed its own write end, so a dead child makes read return 0 here
            // instead of blocking forever.
            ASSERT_EQ(::read(done[0], &tick, 1), 1) << "the writer died on its own";
        }
        ::usleep(moments() % 4000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        // A child that left through _exit was not ended by a signal, so its round would not have
        // tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed";

        std::optional<std::string> content = AtomicFile::Read(target);
        ASSERT_TRUE(content.has_value()) << "round " << round;
        ASSERT_TRUE(*content == first || *content == second)
            << "round " << round << ": a torn file of " << content->size() << " bytes";
    }
}

}  // namespace
