#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Facts about the device the game runs on. Every function is safe to call from any thread.
class SystemInfo {
public:
    // A non-empty text that is the same on every run on this machine (the save files are
    // scrambled with it). From the first of: the environment variable SHINEBOX_DEVICE_ID (tests
    // and QA), /etc/machine-id, or an identifier generated once and kept in
    // `<data folder>/device-id`. Cached after the first call.
    static std::string deviceUniqueIdentifier();

    // Where a generated identifier is kept; DefaultDataFolder() until set. Applies to the next
    // lookup that is not cached.
    static void SetDataFolder(const std::filesystem::path& folder);

    // Tests only: forgets the cached identifier and reads the machine's identifier from
    // `machineIdFile` from now on.
    static void ResetForTests(const std::filesystem::path& machineIdFile = "/etc/machine-id");
};

}  // namespace Engine
