#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Serialization/Json.h"
#include "game/GameData/Scripts/eData.h"

namespace Halvek::SaveData {

// The on-disk form every save key shares. A key's file sits in the persistent data folder, named
// by the key's name scrambled with the device identifier and written as decimal byte values
// ("Coin" -> "11299115.dat" on some device); its content is the JSON {"value":...} scrambled the
// same way. Scrambling XORs byte i with byte (i mod length) of the identifier's UTF-8 text.
class SaveUtilityBase {
public:
    // The cached device identifier; fetched while empty. Tests clear it to switch devices.
    static inline std::string sDeviceUDID;
    static std::string GetUDID();

    // UTF-8 bytes of `text`, scrambled.
    static std::string ToByte(std::string_view text);
    // Scrambles `bytes` in place and returns them (the same operation undoes it).
    static std::string& ToByte(std::string& bytes);
    // Unscrambles; the result is the UTF-8 text (checked by the JSON reader).
    static std::string ByteToString(std::string bytes);
    // The bytes as unsigned decimal numbers, concatenated without separators.
    static std::string ByteString(std::string_view bytes);

    // "<digits>.dat" for `key` on this device.
    static std::string FileName(eData key);
    // The persistent data folder + "/" + FileName(key).
    static std::filesystem::path FilePath(eData key);

protected:
    // Scrambles `json` and replaces the key's file atomically; a failure is logged as
    // "<key> : <message>" and swallowed.
    static void WriteText(eData key, const std::string& json);
    // The unscrambled content of the key's file, or false when there is no file. Throws on a
    // read failure.
    static bool ReadText(eData key, std::string& text);
    // Logs a failed load: the key's name, then "<key> : <message>" after `rewrite` ran.
    template <class Rewrite>
    static void ReportCorrupt(eData key, const std::exception& error, Rewrite&& rewrite) {
        LogCorruptKey(key);
        rewrite();
        LogCorruptError(key, error.what());
    }
    static void LogCorruptKey(eData key);
    static void LogCorruptError(eData key, std::string_view message);
    static void LogSaveError(eData key, std::string_view message);
};

// The wrapper one key's file holds: {"value":<T>}. T is bool, int32, int64, float or a list or
// record of the save data. A fresh wrapper is made for every save and load.
template <class T>
class SaveUtility : public SaveUtilityBase {
public:
    T value{};

    // Stores `newValue` and writes the key's whole file (create or replace, atomically).
    void SaveData(eData key, const T& newValue) {
        value = newValue;
        std::string json;
        try {
            json = Engine::Json::ToJson(*this);
        } catch (const std::exception& error) {
            LogSaveError(key, error.what());
            return;
        }
        WriteText(key, json);
    }

    // Reads the key's file into `variable`. No file: writes `variable` as it is. A file that does
    // not read as {"value":<T>} (a `value` member missing counts too: it would load as 0, false
    // or an empty list): `variable` is kept, written back, and the failure logged.
    void LoadData(eData key, T& variable) {
        try {
            std::string text;
            if (!ReadText(key, text)) {
                SaveData(key, variable);
                return;
            }
            variable = ReadValue(text);
        } catch (const std::exception& error) {
            ReportCorrupt(key, error, [&] { SaveData(key, variable); });
        }
    }

    // The value of a key file's JSON text {"value":<T>}. Throws Engine::Json::Error when the text
    // is not that (malformed, too deep, a wrong type or range, or no `value` member).
    static T ReadValue(std::string_view text) {
        const Engine::Json::Document document = Engine::Json::Parse(text);
        const Engine::Json::Node root = document.Root();
        root.ExpectObject();
        const std::optional<Engine::Json::Node> member = root.Member("value");
        if (!member) {
            throw Engine::Json::Error("the file has no \"value\" member");
        }
        T read{};
        Engine::Json::ReadValue(*member, read);
        return read;
    }

    static constexpr auto JsonFields() {
        return Engine::Json::Fields(Engine::Json::Field("value", &SaveUtility::value));
    }
};

}  // namespace Halvek::SaveData
