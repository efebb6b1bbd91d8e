/*
 * Finds one identifier for the device by trying sources in a fixed order and keeps the first that
 * gives text. LookUp tries the environment, then the machine's file, then the data folder, where
 * StoredIdentifier makes and saves a new one if none is there. The result stays in a shared state
 * whose mutex each public function holds. A folder set after the first lookup therefore has no
 * effect until the cache is cleared.
 */
#include "engine/Platform/SystemInfo.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Platform/DataFolder.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine {
namespace {

// `mutex` guards the other fields. An empty `cached` means no lookup has been done yet, which
// works because a lookup does not give empty text.
struct DeviceState {
    std::mutex mutex;
    std::string cached;
    std::optional<std::filesystem::path> dataFolder;
    std::filesystem::path machineIdFile = "/etc/machine-id";
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

std::string Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kSpace);
    // Both ends are inclusive, hence the + 1: for " ab\n" first is 1 and last is 2, so two
    // characters are kept.
    return std::string(text.substr(first, last - first + 1));
}

// The trimmed content of `file`; empty when it is missing, unreadable or blank.
std::string ReadTrimmed(const std::filesystem::path& file) {
    try {
        if (std::optional<std::string> text = AtomicFile::Read(file)) {
            return Trimmed(*text);
        }
    } catch (const std::system_error& error) {
        Log::Warning("Cannot read the device identifier from {}: {}", file.string(), error.what());
    }
    return {};
}

// Four 32-bit draws, each padded to eight hex digits, so the text is 32 characters long even when
// a draw has leading zeros.
std::string GenerateIdentifier() {
    std::random_device entropy;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
}

// The identifier kept in the data folder, made and stored on the first run.
std::string StoredIdentifier(const std::filesystem::path& folder) {
    std::filesystem::path file = folder / "device-id";
    // A blank file counts as no file, so it is replaced by a new identifier.
    if (std::string stored = ReadTrimmed(file); !stored.empty()) {
        return stored;
    }
    std::string made = GenerateIdentifier();
    try {
        std::filesystem::create_directories(folder);
        // The newline is trimmed off again by ReadTrimmed, so later runs see exactly the text
        // returned now.
        AtomicFile::Write(file, made + "\n");
    } catch (const std::exception& error) {
        // This run still has an identifier; the next one will make another.
        Log::Error("Cannot store the device identifier in {}: {}", file.string(), error.what());
    }
    return made;
}

std::string LookUp(const DeviceState& state) {
    // A variable that is set but empty is passed over, which keeps the result non-empty. Its text
    // is used as it stands, without trimming.
    if (const char* forced = std::getenv("SHINEBOX_DEVICE_ID"); forced && *forced) {
        return forced;
    }
    // Early in a first boot the file may hold "uninitialized"; that is not an identifier.
    std::string machine = ReadTrimmed(state.machineIdFile);
    if (!machine.empty() && machine != "uninitialized") {
        return machine;
    }
    return StoredIdentifier(state.dataFolder ? *state.dataFolder : DefaultDataFolder());
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.cached.empty()) {
        // The lookup runs with the lock held. Otherwise two threads calling for the first time
        // could each generate an identifier, and one would return a value that is not the one
        // kept.
        state.cached = LookUp(state);
    }
    return state.cached;
}

void SystemInfo::SetDataFolder(const std::filesystem::path& folder) {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    state.dataFolder = folder;
}

void SystemInfo::ResetForTests(const std::filesystem::path& machineIdFile) {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    state.cached.clear();
    state.machineIdFile = machineIdFile;
}

}  // namespace Engine
