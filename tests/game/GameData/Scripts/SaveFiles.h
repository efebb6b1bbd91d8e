#pragma once

// The save file format decoded here on its own, so tests check what is on disk without going
// through the game's save code.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/SaveUtility.h"

namespace SaveFiles {

inline std::string Xor(std::string bytes, std::string_view key) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

// "<decimal bytes of the scrambled key name>.dat"
inline std::string FileName(std::string_view keyName, std::string_view device) {
    std::string name;
    for (char c : Xor(std::string(keyName), device)) {
        name += std::to_string(static_cast<unsigned char>(c));
    }
    return name + ".dat";
}

inline std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The save files of one folder and device.
struct Folder {
    std::filesystem::path path;
    std::string device;

    std::filesystem::path PathOf(std::string_view key) const {
        return path / FileName(key, device);
    }
    bool Exists(std::string_view key) const { return std::filesystem::exists(PathOf(key)); }
    // The JSON text of the key's file; nullopt when there is no file.
    std::optional<std::string> Json(std::string_view key) const {
        std::optional<std::string> bytes = ReadBytes(PathOf(key));
        if (!bytes) {
            return std::nullopt;
        }
        return Xor(*bytes, device);
    }
    void WriteJson(std::string_view key, std::string_view json) const {
        WriteBytes(PathOf(key), Xor(std::string(json), device));
    }
    void Remove(std::string_view key) const { std::filesystem::remove(PathOf(key)); }
    std::vector<std::string> DatFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.path().extension() == ".dat") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
};

// A test world whose save code starts from its own device identifier.
class SaveTest : public ::testing::Test {
protected:
    explicit SaveTest(std::string device = "test-device-0001")
        : test_(Engine::Testing::TestWorldOptions{.deviceId = device}),
          files_{test_.dataFolder(), device} {
        Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
    }
    ~SaveTest() override { Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear(); }

    GameData* MakeGameData() {
        return Engine::GameObject::Create("GameData")->AddComponent<GameData>();
    }

    Engine::Testing::TestWorld test_;
    Folder files_;
};

}  // namespace SaveFiles
