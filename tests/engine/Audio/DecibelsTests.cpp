/*
 * Checks the conversions between decibels and linear gain in both directions: on fixed pairs, at
 * the floor where gain becomes zero, and over a sweep that uses std::pow as the reference. The
 * last test feeds each gain back, so the two functions must also be inverses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio/Decibels.h"

using namespace Engine;

namespace {

TEST(Decibels, KnownLevelsMapToTheirGains) {
    struct Case {
        float decibels;
        float gain;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f},
                         Case{-40.0f, 0.01f}, Case{6.0206f, 2.0f}, Case{20.0f, 10.0f}}) {
        SCOPED_TRACE(c.decibels);
        // The tolerance scales with the gain: 0.01 may be off by 1e-6 and 10 by 1e-3, so quiet
        // levels are held as tightly as loud ones.
        EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, c.gain * 1e-4f);
        EXPECT_NEAR(GainToDecibels(c.gain), c.decibels, 1e-3f);
    }
}

// The floor is silence, not a tiny gain, and nothing maps below it.
TEST(Decibels, TheFloorIsSilence) {
    EXPECT_EQ(DecibelsToGain(kSilenceDecibels), 0.0f);
    EXPECT_EQ(DecibelsToGain(-200.0f), 0.0f);
    EXPECT_EQ(DecibelsToGain(std::nanf("")), 0.0f);
    EXPECT_GT(DecibelsToGain(kSilenceDecibels + 0.01f), 0.0f);
    EXPECT_EQ(GainToDecibels(0.0f), kSilenceDecibels);
    EXPECT_EQ(GainToDecibels(-1.0f), kSilenceDecibels);
    EXPECT_EQ(GainToDecibels(1e-9f), kSilenceDecibels);
}

// Against the formula over the whole working range, and back again.
TEST(Decibels, SweepMatchesTheFormulaAndRoundTrips) {
    // Steps of 0.25 are exact in a float, so no error builds up and 20.0 itself is tested.
    for (float db = -79.5f; db <= 20.0f; db += 0.25f) {
        const float gain = DecibelsToGain(db);
        ASSERT_NEAR(gain, std::pow(10.0, db / 20.0), 1e-5 * std::pow(10.0, db / 20.0)) << db;
        ASSERT_NEAR(GainToDecibels(gain), db, 1e-3f) << db;
    }
}

}  // namespace
