#pragma once

#include <cstdint>
#include <map>
#include <string>

// How counters, banners and reward labels write amounts and countdowns.
class AbbrevationUtility {
public:
    // Thousand, million and billion, by their threshold, sorted by key.
    static const std::map<std::int64_t, std::string>& abbrevations();

    // 999 → "999", 1000 → "1.0K", 1999 → "1.9K", 15250 → "15.2K", 1000000 → "1.0M": the whole
    // part, then one decimal digit truncated (never rounded, always written), then the suffix of
    // the largest threshold |number| reaches. Numbers from -999 to 999 are plain; a lower number
    // is written as the minus sign before its magnitude's text ("-1.5K").
    static std::string AbbreviateNumber(std::int32_t number);

    // Seconds as "hh:mm:ss", each field at least two digits (3725.9 → "01:02:05"); hours are not
    // wrapped at a day. Negative times read "00:00:00".
    static std::string AbbrevationTimeHMS(float seconds);
};
