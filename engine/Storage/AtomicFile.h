#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file writes that never leave a torn file: a reader (or the next run after a crash or a
// power cut) sees either the old content or the new one. Safe from any thread; two writers of
// the same file at once each succeed, and the last rename wins.
class AtomicFile {
public:
    // Replaces `target` with exactly `bytes`: writes a uniquely named temporary file in the same
    // folder, flushes it to the disk, renames it over `target` and flushes the folder. Throws
    // std::system_error naming the path and the failing step; the temporary file is then removed
    // and `target` keeps its old content.
    static void Write(const std::filesystem::path& target, std::string_view bytes);

    // The whole content of `path`; nullopt when it does not exist. Throws std::system_error
    // (naming the path) on any other failure, such as a folder in its place or no permission.
    static std::optional<std::string> Read(const std::filesystem::path& path);

    // While one is alive on a thread, Write on that thread still flushes each file and renames
    // it, but leaves the flush of its folder to the batch, which flushes every folder written
    // into once when it ends: many files written together cost one folder flush instead of one
    // each. A file written in the batch is whole on the disk either way; only its new name may be
    // lost by a power cut before the batch ends (the old content, or none, is then found).
    // Batches nest: the outermost one flushes. A failed flush at the end is logged, not thrown.
    class FolderSyncBatch {
    public:
        FolderSyncBatch();
        ~FolderSyncBatch();
        FolderSyncBatch(const FolderSyncBatch&) = delete;
        FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;

    private:
        friend class AtomicFile;
        FolderSyncBatch* outer_;
        std::set<std::filesystem::path> folders_;
    };

    // Folders flushed so far by this process (for tests that count the work of a save).
    static std::uint64_t folderSyncCount();

    // Removes the temporary files in `folder` (not its sub-folders) that Write left behind when
    // its process was killed between writing and renaming; those of running processes stay.
    // Returns how many were removed; failures to list or remove are skipped.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace Engine
