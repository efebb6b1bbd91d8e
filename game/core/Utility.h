#pragma once

#include <iterator>
#include <ranges>

#include "engine/Core/Random.h"

namespace Halvek {

class Utility {
public:
    // An element drawn uniformly from `collection` (in its enumeration order) with the engine's
    // random source; the element type's default (0 for numbers) when it is empty.
    template <std::ranges::forward_range Collection>
    static std::ranges::range_value_t<Collection> GetRandom(const Collection& collection) {
        const auto count = static_cast<int>(std::ranges::distance(collection));
        if (count == 0) {
            return {};
        }
        const int index = Engine::Random::Range(0, count);
        return *std::ranges::next(std::ranges::begin(collection), index);
    }

    // Adds every element of `source` to `target`, in order (appended to a sequence, inserted into
    // a map or set; a key already in a map keeps its value).
    template <class Target, std::ranges::input_range Source>
    static void AddRange(Target& target, const Source& source) {
        for (const auto& element : source) {
            if constexpr (requires { target.push_back(element); }) {
                target.push_back(element);
            } else {
                target.insert(element);
            }
        }
    }
};

}  // namespace Halvek
