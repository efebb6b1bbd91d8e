/*
 * Keeps int, float and string preferences in one process-wide map and mirrors them to a JSON file.
 * Open loads the file into the map, getters and setters then touch memory only, and Save, Close or
 * a later Open writes the whole map back through AtomicFile. The public functions take the store's
 * mutex themselves, while Load and SaveLocked rely on their caller holding it. Trouble with the
 * file while loading or saving is logged rather than thrown.
 */
#include "engine/Storage/Prefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine {
namespace {

using Entry = std::variant<int, float, std::string>;

// `mutex` guards the other members. `file` is empty while nothing is open, and `changed` means the
// map differs from what was last loaded or saved. The transparent comparator lets lookups use a
// string_view without building a string.
struct Store {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> values;
    std::optional<std::filesystem::path> file;
    bool changed = false;
};

// Built on first use, which the language makes thread-safe, so it also works from other static
// initialisers.
Store& State() {
    static Store store;
    return store;
}

// The file: {"int":{"key":1},"float":{"key":0.5},"string":{"key":"text"}}.
std::string Serialize(const Store& store) {
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& [key, entry] : store.values) {
        if (const int* i = std::get_if<int>(&entry)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&entry)) {
            // JSON has no infinity or NaN, so such a value stays in memory but is left out of the
            // file.
            if (std::isfinite(*f)) {
                floats[key] = *f;
            }
        } else {
            strings[key] = std::get<std::string>(entry);
        }
    }
    nlohmann::json root = {{"int", ints}, {"float", floats}, {"string", strings}};
    // With `replace`, invalid UTF-8 in a string becomes U+FFFD; the default handler would throw
    // and one bad string would block the whole save.
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Fills `values` from the file's object; returns the number of entries skipped as unreadable.
int Parse(const nlohmann::json& root, std::map<std::string, Entry, std::less<>>& values) {
    int skipped = 0;
    // Reads one typed section. A missing section is fine and counts nothing, a section that is not
    // an object counts as one skip, and inside it each value that `read` turns down counts as one.
    auto section = [&](const char* name, auto read) {
        auto found = root.find(name);
        if (found == root.end()) {
            return;
        }
        if (!found->is_object()) {
            ++skipped;
            return;
        }
        for (const auto& [key, value] : found->items()) {
            std::optional<Entry> entry = read(value);
            if (entry) {
                // A key found in several sections ends up with the last one read: string beats
                // float, and float beats int.
                values[key] = std::move(*entry);
            } else {
                ++skipped;
            }
        }
    };
    section("int", [](const nlohmann::json& value) -> std::optional<Entry> {
        if (value.is_number_integer()) {
            // The parser stores non-negative integers as unsigned, so each form is checked against
            // int's range in its own type. 3000000000 exceeds 2147483647 and is skipped rather
            // than wrapped; 1.0 is not an integer here and is skipped too.
            if (value.is_number_unsigned()) {
                auto number = value.get<std::uint64_t>();
                if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return static_cast<int>(number);
                }
            } else {
                auto number = value.get<std::int64_t>();
                if (number >= std::numeric_limits<int>::min() &&
                    number <= std::numeric_limits<int>::max()) {
                    return static_cast<int>(number);
                }
            }
        }
        return std::nullopt;
    });
    section("float", [](const nlohmann::json& value) -> std::optional<Entry> {
        if (value.is_number()) {
            double number = value.get<double>();
            // Checked as a double before narrowing: 1e39 is beyond float's range and is skipped.
            // Whole numbers such as 2 are accepted.
            if (std::fabs(number) <= std::numeric_limits<float>::max()) {
                return static_cast<float>(number);
            }
        }
        return std::nullopt;
    });
    section("string", [](const nlohmann::json& value) -> std::optional<Entry> {
        if (value.is_string()) {
            return value.get<std::string>();
        }
        return std::nullopt;
    });
    return skipped;
}

// Expects `values` to be empty already and the mutex to be held. A file that does not exist is a
// normal first run and passes silently; an unreadable or malformed one leaves the map empty with a
// warning.
void Load(Store& store, const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(file);
    } catch (const std::system_error& error) {
        Log::Warning("Prefs: cannot read {}, starting empty: {}", file.string(), error.what());
        return;
    }
    if (!text) {
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) {
        Log::Warning("Prefs: {} is corrupt, starting empty: {}", file.string(), error.what());
        return;
    }
    if (!root.is_object()) {
        Log::Warning("Prefs: {} is corrupt, starting empty: not a JSON object", file.string());
        return;
    }
    if (int skipped = Parse(root, store.values); skipped > 0) {
        Log::Warning("Prefs: {}: skipped {} unreadable entries", file.string(), skipped);
    }
}

// The caller must hold the mutex, which is not recursive, so this cannot lock it again. With no
// file open it does nothing and the values live in memory only.
void SaveLocked(Store& store) {
    if (!store.file) {
        return;
    }
    try {
        std::filesystem::path folder = store.file->parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder);
        }
        AtomicFile::Write(*store.file, Serialize(store));
        // Reached only when the write succeeded; after a failure the flag stays as it was, so a
        // pending change can be saved later.
        store.changed = false;
    } catch (const std::exception& error) {
        Log::Error("Prefs: cannot save {}: {}", store.file->string(), error.what());
    }
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    auto found = store.values.find(key);
    if (found == store.values.end()) {
        return defaultValue;
    }
    // The stored type must match exactly: asking for a float under a key that holds an int gives
    // the default, with no conversion.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void Set(std::string_view key, Entry entry) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    auto found = store.values.find(key);
    if (found == store.values.end()) {
        store.values.emplace(std::string(key), std::move(entry));
    } else if (found->second != entry) {
        found->second = std::move(entry);
    } else {
        return;
    }
    store.changed = true;
}

}  // namespace

void Prefs::Open(const std::filesystem::path& file) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    // Pending changes go to the previous file, so this must run before the map is cleared and
    // `file` is replaced.
    if (store.file && store.changed) {
        SaveLocked(store);
    }
    store.values.clear();
    store.file = file;
    store.changed = false;
    Load(store, file);
}

void Prefs::Close() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    if (store.changed) {
        SaveLocked(store);
    }
    store.values.clear();
    store.file.reset();
    store.changed = false;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Get(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The default is copied into a std::string so that Get is instantiated with a type the variant
    // holds.
    return Get(key, std::string(defaultValue));
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    auto found = store.values.find(key);
    if (found != store.values.end()) {
        store.values.erase(found);
        // Set only when something was erased, so deleting an absent key causes no write.
        store.changed = true;
    }
}

void Prefs::DeleteAll() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    if (!store.values.empty()) {
        store.values.clear();
        store.changed = true;
    }
}

void Prefs::Save() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    // Writes even when nothing changed, unlike Open and Close, which check the flag first.
    SaveLocked(store);
}

}  // namespace Engine
