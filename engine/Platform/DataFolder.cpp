/*
 * Chooses the default data folder from the environment, the user database or the temp directory,
 * in that order, and separately tests whether a given folder can be written to. Choosing touches
 * no files; only the check creates anything.
 */
#include "engine/Platform/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/Core/Log.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine {
namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing user still returns 0 but leaves found null, so both are tested. The strings point
    // into buffer, and the returned path copies them before it goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        std::filesystem::path folder(data);
        if (folder.is_absolute()) {
            return folder / "shinebox";
        }
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        // The user id keeps users apart in a shared temp directory: id 1000 gets shinebox-1000.
        std::filesystem::path fallback =
            std::filesystem::temp_directory_path() / ("shinebox-" + std::to_string(::getuid()));
        Log::Warning("No home folder (HOME is unset and the user has none); keeping data in {}",
                     fallback.string());
        return fallback;
    }
    return home / ".local" / "share" / "shinebox";
}

std::string PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return error.message();
    }
    if (!std::filesystem::is_directory(folder, error)) {
        return "it is not a folder";
    }
    const std::filesystem::path probe = folder / ".shinebox-write-check";
    try {
        AtomicFile::Write(probe, "shinebox");
    } catch (const std::system_error& e) {
        return e.code().message();
    }
    // A failed removal is ignored, since the write already succeeded.
    std::filesystem::remove(probe, error);
    return {};
}

}  // namespace Engine
