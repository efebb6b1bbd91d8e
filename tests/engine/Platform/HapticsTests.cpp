/*
 * Sends three pulses and checks the recorded style, time and length, as well as the log line.
 */
#include <gtest/gtest.h>

#include "engine/Platform/Haptics.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

TEST(Haptics, PulsesAreLoggedAndRecordedWithTheirTimeAndClampedLength) {
    Testing::TestWorld test;
    // Records are static and outlive a test world, so they are cleared before and after.
    Haptics::ClearRecords();
    // 30 frames of 0.1 s put the clock at 3.0.
    test.Step(30, 0.1);
    Haptics::Impact(HapticStyle::HeavyImpact);
    Haptics::Vibrate(0);
    Haptics::Vibrate(90000);
    const auto& pulses = Haptics::pulses();
    ASSERT_EQ(pulses.size(), 3u);
    EXPECT_EQ(pulses[0].style, HapticStyle::HeavyImpact);
    EXPECT_EQ(pulses[0].milliseconds, 0);
    EXPECT_NEAR(pulses[0].time, 3.0, 1e-9);
    // Lengths are clamped to 1 at the low end and 5000 at the high end.
    EXPECT_EQ(pulses[1].milliseconds, 1);
    EXPECT_EQ(pulses[2].milliseconds, 5000);
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "Haptics: HeavyImpact"));
    Haptics::ClearRecords();
}

}  // namespace
