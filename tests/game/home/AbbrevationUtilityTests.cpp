/*
 * Pins the exact text returned by two formatting helpers, one for counts and one for durations.
 * Each test walks a table of inputs and expected strings and puts the input in the failure trace.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/home/AbbrevationUtility.h"

namespace {

TEST(AbbrevationUtility, AbbreviateNumberTruncatesToOneDigit) {
    struct Case {
        std::int32_t number;
        const char* text;
    };
    // Digits are cut, not rounded: 1999 gives "1.9K" and 999999 stays "999.9K" instead of becoming
    // "1.0M". The minimum is listed because its magnitude does not fit in an int32.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1.0K"},
        {1050, "1.0K"},
        {1099, "1.0K"},
        {1100, "1.1K"},
        {1999, "1.9K"},
        {15250, "15.2K"},
        {999999, "999.9K"},
        {1000000, "1.0M"},
        {1999999, "1.9M"},
        {2500000, "2.5M"},
        {999999999, "999.9M"},
        {1000000000, "1.0B"},
        {std::numeric_limits<std::int32_t>::max(), "2.1B"},
        {-1500, "-1.5K"},
        {std::numeric_limits<std::int32_t>::min(), "-2.1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text);
    }
}

TEST(AbbrevationUtility, TimeHmsFloorsEachField) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hours do not wrap at a day, so 360000 s gives "100:00:00", and a negative time reads as
    // zero.
    const Case cases[] = {
        {0.0f, "00:00:00"},    {0.99f, "00:00:00"},    {59.9f, "00:00:59"},
        {60.0f, "00:01:00"},   {3599.5f, "00:59:59"},  {3600.0f, "01:00:00"},
        {3725.9f, "01:02:05"}, {86400.0f, "24:00:00"}, {360000.0f, "100:00:00"},
        {-5.0f, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeHMS(c.seconds), c.text);
    }
}

}  // namespace
