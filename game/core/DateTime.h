#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace Halvek {

// A length of time in ticks of 100 ns.
struct TimeSpan {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

    std::int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds);
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }

    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

// A calendar date and time of day (proleptic Gregorian, no time zone attached), stored as ticks of
// 100 ns since 0001-01-01 00:00:00: the form the save files keep.
class DateTime {
public:
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t MaxTicks =
        3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Ticks outside 0..MaxTicks are clamped.
    explicit DateTime(std::int64_t ticks);
    // From a calendar date and time; throws std::out_of_range for an impossible one.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime MinValue() { return DateTime(); }
    // The current time on this device's clock, in local time and in UTC.
    static DateTime Now();
    static DateTime UtcNow();
    // Replaces the device clock that Now() reads (tests and QA step a wall clock of their own);
    // an empty function restores the device clock. Main thread only.
    static void SetNowSource(std::function<DateTime()> source);

    std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    // 1 for 1 January, up to 366.
    int DayOfYear() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // The same day at 00:00:00.
    DateTime Date() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    DateTime operator+(TimeSpan span) const { return DateTime(ticks_ + span.ticks); }
    TimeSpan operator-(DateTime other) const { return TimeSpan{ticks_ - other.ticks_}; }

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;

    std::int64_t ticks_ = 0;
};

}  // namespace Halvek
