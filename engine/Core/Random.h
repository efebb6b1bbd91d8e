#pragma once

#include <cstdint>

namespace Engine {

// The game's random source: PCG32 (O'Neill's permuted congruential generator) with unbiased
// mappings of our own, so one seed gives the same sequence with every compiler and library.
// Seeded from the clock unless InitState is called first. Main thread only: not thread-safe.
class Random {
public:
    // Restarts the sequence; the same seed always gives the same draws.
    static void InitState(std::uint32_t seed);

    // A whole number in [minInclusive, maxExclusive), every one equally likely; minInclusive
    // (and no draw) when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);

    // A float in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);

    // A float in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    static float value();
};

}  // namespace Engine
