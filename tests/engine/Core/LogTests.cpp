/*
 * Drives the process-wide Log through a LogCapture and checks what the capture recorded, and in
 * the last test what reached the log file too. The capture is created before the lines it should
 * see. The tests turn console output off first and on again near the end, because that switch
 * belongs to Log itself, not to one test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Core/Utf8Sequence.h"

using namespace Engine;

TEST(Log, CapturesLinesAndCanBeSwitchedOff) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    Log::Info("hello {}", 42);
    Log::Warning("careful");
    // A line logged while Log is disabled is dropped, not held back: "hidden" must stay absent
    // after logging is enabled again, while "shown" arrives.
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
    // The first Take emptied the capture, so this one holds only "three".
    const std::vector<LogLine> second = capture.Take();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, "three");
    EXPECT_TRUE(capture.Take().empty());
    Log::SetConsoleEnabled(true);
}

TEST(Log, IllFormedUtf8IsEscapedInCapturesAndTheFile) {
    Log::SetConsoleEnabled(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("shinebox-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Log::OpenFile(folder);
    LogCapture capture;
    // The view's four bytes are 'a', 0xFF, 0xC3 and '('. 0xFF never occurs in UTF-8 and 0xC3 lacks
    // its continuation byte, so both become visible \xNN text, while the valid é passes unchanged.
    Log::Error("bad name '{}' in é", std::string_view("a\xff\xc3(", 4));
    Log::CloseFile();
    Log::SetConsoleEnabled(true);

    const std::vector<LogLine> lines = capture.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "bad name 'a\\xFF\\xC3(' in é");
    std::ifstream in(folder / "logs" / "shinebox.log", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(IsWellFormedUtf8(file));
    EXPECT_NE(file.find("bad name 'a\\xFF\\xC3(' in é"), std::string::npos) << file;
    std::filesystem::remove_all(folder);
}
