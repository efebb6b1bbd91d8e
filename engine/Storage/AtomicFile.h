#pragma once

#include <filesystem>
#include <optional>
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
};

}  // namespace Engine
