#include <gtest/gtest.h>

#include "engine/Core/Log.h"

using namespace Engine;

TEST(Log, CapturesLinesAndCanBeSwitchedOff) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    Log::Info("hello {}", 42);
    Log::Warning("careful");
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
