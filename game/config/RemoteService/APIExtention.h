#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/Random.h"

namespace Halvek::RemoteService {

class APIExtention {
public:
    // Empty or missing text gives nothing; any other text comes back without its carriage
    // returns, so texts typed with Windows line ends read like the others.
    static std::optional<std::string> CorrectString(std::optional<std::string_view> input);

    // Shuffles in place so that, with two or more elements, none keeps its position: for i from
    // the last index down to 1, element i swaps with one drawn uniformly from 0 .. i - 1. Uses the
    // engine's random source (main thread).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            const int k = Engine::Random::Range(0, i);
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(i)]);
        }
    }
};

}  // namespace Halvek::RemoteService
