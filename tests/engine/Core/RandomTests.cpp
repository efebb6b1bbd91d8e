/*
 * Checks the engine's static random generator: exact output for a known seed, repeatability, range
 * bounds and evenness of spread. The tests share one global generator state, so each seeds it with
 * a constant before drawing and does not depend on which test ran earlier. Integer ranges leave
 * out the upper bound, while float ranges may return it.
 */
#include "engine/Core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

using Engine::Random;

// The published first outputs of PCG32 seeded (42, 54), mapped to [0, 1000) by Lemire's
// multiply-shift: (x * 1000) >> 32 (none of them falls in the rejected zone).
TEST(Random, MatchesTheReferenceGenerator) {
    Random::InitState(42);
    const std::array<std::uint32_t, 6> reference = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                    0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t x : reference) {
        // Widening to 64 bits keeps the product from wrapping. The first output, 0xa15c02b7, is
        // about 0.6303 of 2^32, so the first draw must be 630.
        EXPECT_EQ(Random::Range(0, 1000), static_cast<int>((std::uint64_t{x} * 1000) >> 32));
    }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    // Reseeds on each call and mixes the three kinds of draw, so the comparison covers 300 values
    // from one shared stream.
    auto draw = [](std::uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> values;
        for (int i = 0; i < 100; ++i) {
            values.push_back(static_cast<float>(Random::Range(-50, 50)));
            values.push_back(Random::Range(-1.0f, 1.0f));
            values.push_back(Random::value());
        }
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, IntRangeStaysWithinItsBounds) {
    Random::InitState(1);
    // An empty or reversed integer range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    std::array<int, 7> seen{};
    for (int i = 0; i < 100000; ++i) {
        int value = Random::Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        // Shifts -3..3 to the indices 0..6. Every slot must be hit at least once, which shows that
        // both -3 and 3 can occur.
        ++seen[static_cast<std::size_t>(value + 3)];
        // This range holds 2^32 - 1 values, more than an int can count, so a width computed in int
        // would overflow.
        int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
}

TEST(Random, FloatRangeStaysWithinItsBoundsInEitherOrder) {
    Random::InitState(2);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    for (int i = 0; i < 100000; ++i) {
        float unit = Random::value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        float swapped = Random::Range(2.0f, 1.0f);
        ASSERT_GE(swapped, 1.0f);
        ASSERT_LE(swapped, 2.0f);
        // The width of this range overflows float to infinity, so a plain min + (max - min) * t
        // could not stay within the bounds.
        float huge = Random::Range(-FLT_MAX, FLT_MAX);
        ASSERT_GE(huge, -FLT_MAX);
        ASSERT_LE(huge, FLT_MAX);
        // These bounds are neighbouring floats with nothing between them, so any rounding past
        // either end is caught.
        float narrow = Random::Range(0.1f, 0.10000001f);
        ASSERT_GE(narrow, 0.1f);
        ASSERT_LE(narrow, 0.10000001f);
    }
}

// Adds up the squared deviations, each divided by the expected count; an even spread gives 0.
// Counts of 12 and 8 against an expected 10 give 0.4 + 0.4 = 0.8.
double ChiSquare(const std::vector<int>& counts, double expected) {
    double sum = 0;
    for (int count : counts) {
        sum += (count - expected) * (count - expected) / expected;
    }
    return sum;
}

// Fixed seed, so this never flakes; the bounds are far in the tail (p < 1e-5) of a fair source.
TEST(Random, DrawsAreRoughlyUniform) {
    Random::InitState(12345);
    constexpr int kDraws = 100000;
    std::vector<int> ints(10), floats(20);
    for (int i = 0; i < kDraws; ++i) {
        ++ints[static_cast<std::size_t>(Random::Range(0, 10))];
        float unit = Random::value();
        // A draw of exactly 1 would give index 20, so it is clamped into the last slot, 19.
        ++floats[std::min<std::size_t>(static_cast<std::size_t>(unit * 20), 19)];
    }
    EXPECT_LT(ChiSquare(ints, kDraws / 10.0), 40.0);    // 9 degrees of freedom
    EXPECT_LT(ChiSquare(floats, kDraws / 20.0), 60.0);  // 19 degrees of freedom

    // A span of 3 * 2^30: reducing by modulo would give the first third half of all draws.
    std::vector<int> thirds(3);
    const std::int64_t span = 3LL << 30;
    const auto upper = static_cast<int>(std::int64_t{INT_MIN} + span);
    for (int i = 0; i < kDraws; ++i) {
        // Offsets run up to 3 * 2^30 - 1, which is beyond int, hence the 64-bit subtraction. Each
        // third is 2^30 wide.
        std::int64_t offset = std::int64_t{Random::Range(INT_MIN, upper)} - INT_MIN;
        ++thirds[static_cast<std::size_t>(offset / (span / 3))];
    }
    EXPECT_LT(ChiSquare(thirds, kDraws / 3.0), 30.0);  // 2 degrees of freedom
}

}  // namespace
