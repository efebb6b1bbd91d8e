#pragma once

#include <any>
#include <string>

namespace Halvek {

// Typed access to a map from text keys to untyped values (std::map or std::unordered_map of
// std::string to std::any).
class DictionaryExtensions {
public:
    // The value under `key` as T; T{} when the stored value is empty. Throws std::out_of_range
    // for a missing key and std::bad_any_cast for a value of another type.
    template <class T, class Map>
    static T Get(const Map& map, const std::string& key) {
        const std::any& value = map.at(key);
        if (!value.has_value()) {
            return T{};
        }
        return std::any_cast<T>(value);
    }

    // Stores or replaces.
    template <class T, class Map>
    static void Set(Map& map, const std::string& key, T value) {
        map[key] = std::any(std::move(value));
    }
};

}  // namespace Halvek
