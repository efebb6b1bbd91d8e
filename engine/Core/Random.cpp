#include "engine/Core/Random.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// PCG32 (XSH RR) as published; seeding matches the reference pcg32_srandom_r(seed, 54).
struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
    bool seeded = false;
};

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 54;

Pcg32 generator;

std::uint32_t Step(Pcg32& g) {
    std::uint64_t old = g.state;
    g.state = old * kMultiplier + g.increment;
    auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((0u - rotation) & 31u));
}

void Seed(Pcg32& g, std::uint64_t seed) {
    g.state = 0;
    g.increment = (kStream << 1u) | 1u;
    Step(g);
    g.state += seed;
    Step(g);
    g.seeded = true;
}

std::uint32_t Next() {
    if (!generator.seeded) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        Seed(generator, static_cast<std::uint64_t>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    }
    return Step(generator);
}

// A number in [0, span) with no bias (Lemire, "Fast random integer generation in an interval").
std::uint32_t Below(std::uint32_t span) {
    std::uint64_t product = std::uint64_t{Next()} * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span
        while (low < threshold) {
            product = std::uint64_t{Next()} * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32u);
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Seed(generator, seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    return static_cast<int>(std::int64_t{minInclusive} + Below(span));
}

float Random::value() {
    constexpr float kSteps = 16777215.0f;  // 2^24 - 1: every step is exact in a float
    return static_cast<float>(Next() >> 8u) / kSteps;
}

float Random::Range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    // In double with one rounding (fma), then clamped: never outside [min, max], even at the
    // ends of the float range, and the same on every machine.
    double result = std::fma(double{max} - double{min}, double{value()}, double{min});
    if (result < min) {
        result = min;
    }
    if (result > max) {
        result = max;
    }
    return static_cast<float>(result);
}

}  // namespace Engine
