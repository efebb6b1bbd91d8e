#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Shinebox {

// The counters of one level in the saved level dictionary.
struct SavedLevelStats {
    std::int32_t playCount = 0;
    std::int32_t victoryCount = 0;
};

// Reads the player's save files straight from the data folder, as their format is laid down
// (one file per key, named by the key's UTF-8 bytes XOR-ed with the device identifier and
// written as decimal byte values, + ".dat"; the content the JSON {"value":...} XOR-ed the same
// way), without the game's own store, so a bot can check what the game really wrote. Read
// failures (missing folder, a file that does not decode) throw std::runtime_error naming the key.
class SaveFiles {
public:
    SaveFiles(std::filesystem::path folder, std::string deviceId);

    // "<digits>.dat" of `key` for `deviceId` (not empty).
    static std::string FileName(std::string_view key, std::string_view deviceId);
    // XOR of every byte with the identifier's byte at the same place, cyclically.
    static std::string Scramble(std::string bytes, std::string_view deviceId);

    bool Exists(std::string_view key) const;
    // The key's decoded JSON text ({"value":...}).
    std::string Text(std::string_view key) const;

    std::int64_t Int(std::string_view key) const;
    bool Bool(std::string_view key) const;
    std::vector<std::int32_t> IntList(std::string_view key) const;
    // DictLevelPlayInfoData, by level index.
    std::map<std::int32_t, SavedLevelStats> LevelStats() const;

private:
    std::filesystem::path folder_;
    std::string deviceId_;
};

}  // namespace Shinebox
