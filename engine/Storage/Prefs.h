#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The key-value preference store: whole numbers, floats and texts by key, held in memory and
// kept in one JSON file. Each key holds one type at a time; reading it as another type gives the
// default, and setting it as another type replaces it. Until Open (and after Close) it works in
// memory only. Every function is safe to call from any thread.
class Prefs {
public:
    // Loads `file` (missing: empty; unreadable or corrupt: logged as a warning, then empty).
    // Closes the file that was open before. What was held in memory is replaced.
    static void Open(const std::filesystem::path& file);
    // Saves if anything changed since the last save, then forgets every key and the file.
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // A non-finite float is kept in memory but not in the file.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the open file now (atomically; its folder is created if missing). A failure is
    // logged as an error, not thrown; the values stay in memory. Does nothing when not open.
    static void Save();
};

}  // namespace Engine
