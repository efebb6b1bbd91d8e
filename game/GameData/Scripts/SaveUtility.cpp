/*
 * Turns a key and its JSON text into a file and back. The same XOR with the device identifier is
 * applied to the contents and to the key's name, so both depend on the device the code runs on.
 */
#include "game/GameData/Scripts/SaveUtility.h"

#include <optional>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/SystemInfo.h"
#include "engine/Storage/AtomicFile.h"

namespace Halvek::SaveData {

std::string SaveUtilityBase::GetUDID() {
    if (sDeviceUDID.empty()) {
        sDeviceUDID = Engine::SystemInfo::deviceUniqueIdentifier();
    }
    return sDeviceUDID;
}

std::string SaveUtilityBase::ToByte(std::string_view text) {
    std::string bytes(text);
    return ToByte(bytes);
}

// Works in place and is its own inverse: 65 XOR 3 gives 66, and 66 XOR 3 gives 65 again. The
// identifier repeats when the text is longer, and an empty one must be refused because the index
// is taken modulo its length.
std::string& SaveUtilityBase::ToByte(std::string& bytes) {
    const std::string key = GetUDID();
    if (key.empty()) {
        throw std::logic_error("SaveUtility: the device identifier is empty");
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^
                                     static_cast<unsigned char>(key[i % key.size()]));
    }
    return bytes;
}

std::string SaveUtilityBase::ByteToString(std::string bytes) {
    // ToByte returns a reference to the parameter, so the move avoids copying the text.
    return std::move(ToByte(bytes));
}

std::string SaveUtilityBase::ByteString(std::string_view bytes) {
    std::string digits;
    // A byte takes at most three decimal digits; the bytes 5 and 200 become "5200".
    digits.reserve(bytes.size() * 3);
    for (char byte : bytes) {
        digits += std::to_string(static_cast<unsigned char>(byte));
    }
    return digits;
}

std::string SaveUtilityBase::FileName(eData key) {
    return ByteString(ToByte(ToString(key))) + ".dat";
}

std::filesystem::path SaveUtilityBase::FilePath(eData key) {
    return Engine::Application::persistentDataPath() / FileName(key);
}

void SaveUtilityBase::WriteText(eData key, const std::string& json) {
    // A failure, including an empty identifier, is logged here and does not reach the caller.
    try {
        std::string bytes = json;
        Engine::AtomicFile::Write(FilePath(key), ToByte(bytes));
    } catch (const std::exception& error) {
        LogSaveError(key, error.what());
    }
}

bool SaveUtilityBase::ReadText(eData key, std::string& text) {
    std::optional<std::string> bytes = Engine::AtomicFile::Read(FilePath(key));
    // When there is nothing to read, the caller's text stays untouched.
    if (!bytes) {
        return false;
    }
    text = ByteToString(std::move(*bytes));
    return true;
}

void SaveUtilityBase::LogCorruptKey(eData key) {
    Engine::Log::Info(ToString(key));
}

void SaveUtilityBase::LogCorruptError(eData key, std::string_view message) {
    Engine::Log::Error("{} : {}", ToString(key), message);
}

void SaveUtilityBase::LogSaveError(eData key, std::string_view message) {
    Engine::Log::Error("{} : {}", ToString(key), message);
}

}  // namespace Halvek::SaveData
