/*
 * Checks that a LogCapture collects lines sent to the global Log and hands each one over once.
 * Console output is a static switch, so each test turns it off and restores it at the end.
 */
#include <gtest/gtest.h>

#include "engine/Core/Log.h"

using namespace Engine;

TEST(Log, CapturesLinesAndCanBeSwitchedOff) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    Log::Info("hello {}", 42);
    Log::Warning("careful");
    // Lines logged while the switch is off are dropped, not queued: "hidden" stays absent after
    // logging resumes.
    Log::SetEnabled(false);
    Log::Error("hidden");
    Log::SetEnabled(true);
    Log::Error("shown");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "hello 42"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "hidden"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "shown"));
    Log::SetConsoleEnabled(true);
}

TEST(Log, TakeHandsOverEachLineOnce) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    Log::Info("one");
    Log::Error("two");
    const std::vector<LogLine> first = capture.Take();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].level, LogLevel::Error);
    EXPECT_EQ(first[1].text, "two");
    Log::Warning("three");
    const std::vector<LogLine> second = capture.Take();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, "three");
    EXPECT_TRUE(capture.Take().empty());
    Log::SetConsoleEnabled(true);
}
