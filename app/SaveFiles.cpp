/*
 * Reads single values out of encoded save files: the key gives the file name, the file's bytes are
 * XOR-ed back to text, and the text is parsed as JSON. The typed getters share Value, which takes
 * the content out of its wrapper object, and then check the JSON type before converting. Nothing
 * is cached, so each call reads the disk again and sees what was last written. A missing file
 * makes Exists return false, while the getters throw.
 */
#include "app/SaveFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace Shinebox {
namespace {

nlohmann::json Value(const SaveFiles& saves, std::string_view key) {
    const std::string text = saves.Text(key);
    // With exceptions turned off, malformed text gives a discarded value, so it ends in the same
    // error as JSON of the wrong shape.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("value")) {
        throw std::runtime_error(
            fmt::format("the save of {} is not {{\"value\":...}}: {}", key, text.substr(0, 80)));
    }
    return json["value"];
}

}  // namespace

SaveFiles::SaveFiles(std::filesystem::path folder, std::string deviceId)
    : folder_(std::move(folder)), deviceId_(std::move(deviceId)) {
    // Scramble takes an index modulo the identifier's length, so an empty one would divide by
    // zero. The member is tested because the parameter has already been moved from.
    if (deviceId_.empty()) {
        throw std::runtime_error("the save files cannot be read without a device identifier");
    }
}

std::string SaveFiles::Scramble(std::string bytes, std::string_view deviceId) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // XOR undoes itself, so the same call both encodes and decodes.
        bytes[i] = static_cast<char>(bytes[i] ^ deviceId[i % deviceId.size()]);
    }
    return bytes;
}

std::string SaveFiles::FileName(std::string_view key, std::string_view deviceId) {
    std::string name;
    for (char byte : Scramble(std::string(key), deviceId)) {
        // The cast keeps bytes above 127 from printing as negative numbers. The numbers are joined
        // without padding or separators: key "AB" with identifier "1" gives 65^49=112 and
        // 66^49=115, so "112115.dat".
        name += std::to_string(static_cast<unsigned char>(byte));
    }
    return name + ".dat";
}

bool SaveFiles::Exists(std::string_view key) const {
    return std::filesystem::is_regular_file(folder_ / FileName(key, deviceId_));
}

std::string SaveFiles::Text(std::string_view key) const {
    const std::filesystem::path path = folder_ / FileName(key, deviceId_);
    // Binary mode matters, since a newline translation would change scrambled bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(fmt::format("there is no save of {} ({})", key, path.string()));
    }
    return Scramble(std::string(std::istreambuf_iterator<char>(in), {}), deviceId_);
}

std::int64_t SaveFiles::Int(std::string_view key) const {
    const nlohmann::json value = Value(*this, key);
    // A number written with a fraction, even 3.0, is not an integer to the parser and is refused.
    if (!value.is_number_integer()) {
        throw std::runtime_error(fmt::format("the save of {} is not a whole number", key));
    }
    return value.get<std::int64_t>();
}

bool SaveFiles::Bool(std::string_view key) const {
    const nlohmann::json value = Value(*this, key);
    if (!value.is_boolean()) {
        throw std::runtime_error(fmt::format("the save of {} is not true or false", key));
    }
    return value.get<bool>();
}

std::vector<std::int32_t> SaveFiles::IntList(std::string_view key) const {
    const nlohmann::json value = Value(*this, key);
    std::vector<std::int32_t> list;
    if (!value.is_array()) {
        throw std::runtime_error(fmt::format("the save of {} is not a list", key));
    }
    for (const nlohmann::json& item : value) {
        if (!item.is_number_integer()) {
            throw std::runtime_error(fmt::format("the save of {} holds a non-number", key));
        }
        list.push_back(item.get<std::int32_t>());
    }
    return list;
}

std::map<std::int32_t, SavedLevelStats> SaveFiles::LevelStats() const {
    constexpr std::string_view kKey = "DictLevelPlayInfoData";
    const nlohmann::json value = Value(*this, kKey);
    std::map<std::int32_t, SavedLevelStats> stats;
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so contains comes first.
    if (!value.is_object() || !value.contains("list") || !value["list"].is_array()) {
        throw std::runtime_error("the save of DictLevelPlayInfoData has no pair list");
    }
    for (const nlohmann::json& pair : value["list"]) {
        if (!pair.is_object() || !pair.contains("key") || !pair.contains("value") ||
            !pair["key"].is_number_integer() || !pair["value"].is_object()) {
            throw std::runtime_error("the save of DictLevelPlayInfoData holds a bad pair");
        }
        const nlohmann::json& record = pair["value"];
        // A level listed twice keeps the counts of its last pair.
        SavedLevelStats& level = stats[pair["key"].get<std::int32_t>()];
        // A counter absent from the record reads as 0.
        level.playCount = record.value("playCount", 0);
        level.victoryCount = record.value("victoryCount", 0);
    }
    return stats;
}

}  // namespace Shinebox
