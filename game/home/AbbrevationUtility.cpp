/*
 * Turns amounts into short text with a suffix and seconds into a clock string, keeping no state
 * beyond a constant threshold table.
 */
#include "game/home/AbbrevationUtility.h"

#include <cmath>
#include <cstdio>

#include <fmt/core.h>

const std::map<std::int64_t, std::string>& AbbrevationUtility::abbrevations() {
    static const std::map<std::int64_t, std::string> map{
        {1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
    return map;
}

std::string AbbrevationUtility::AbbreviateNumber(std::int32_t number) {
    // 64 bits, so the magnitude of the lowest 32-bit value fits.
    const std::int64_t value = number;
    const std::int64_t magnitude = value < 0 ? -value : value;
    const auto& map = abbrevations();
    // The map sorts its keys ascending, so walking it backwards tries the largest threshold first;
    // forwards, 1000000 would already stop at K.
    for (auto it = map.rbegin(); it != map.rend(); ++it) {
        const std::int64_t key = it->first;
        if (magnitude >= key) {
            const std::int64_t whole = magnitude / key;
            // For 15250 the remainder 250 divided by 100 gives 2, hence "15.2K".
            const std::int64_t tenth = (magnitude % key) / (key / 10);
            return fmt::format("{}{}.{}{}", value < 0 ? "-" : "", whole, tenth, it->second);
        }
    }
    return std::to_string(number);
}

std::string AbbrevationUtility::AbbrevationTimeHMS(float seconds) {
    // NaN fails this comparison too, so it also reads as zero.
    const double t = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    const double hours = std::floor(t / 3600.0);
    const double rest = t - hours * 3600.0;
    const double minutes = std::floor(rest / 60.0);
    const double secs = std::floor(std::fmod(rest, 60.0));
    char text[48];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return text;
}
