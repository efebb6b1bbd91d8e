#include "game/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/core.h>

namespace Halvek {
namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = DateTime::UnixEpochTicks / kTicksPerDay;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm, proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before: 1970-01-01 becomes year
    // 1969, giving era 4, yoe 369, doy 306, doe 135080 and a result of 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The unsigned -3 wraps round to the right month index, March being 0; 1 April has index 1,
    // and (153 + 2) / 5 gives day 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Needs month in 1 to 12, since it indexes the table directly.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::int64_t UnixTicksNow() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    return duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(since).count();
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // Rounds to the nearest tick, halves away from zero.
    return TimeSpan{static_cast<std::int64_t>(std::llround(seconds * TicksPerSecond))};
}

DateTime::DateTime(std::int64_t ticks) : ticks_(std::clamp<std::int64_t>(ticks, 0, MaxTicks)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before the day, so the short circuit keeps DaysInMonth from being called
    // with a bad one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        throw std::out_of_range(
            fmt::format("DateTime: {:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a "
                        "valid date and time",
                        year, month, day, hour, minute, second));
    }
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kUnixEpochDays;
    ticks_ = days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
}

DateTime DateTime::UtcNow() {
    return DateTime(UnixEpochTicks + UnixTicksNow());
}

static std::function<DateTime()>& NowSource() {
    static std::function<DateTime()> source;
    return source;
}

void DateTime::SetNowSource(std::function<DateTime()> source) {
    NowSource() = std::move(source);
}

DateTime DateTime::Now() {
    if (const auto& source = NowSource()) {
        return source();
    }
    const std::int64_t unixTicks = UnixTicksNow();
    const std::time_t seconds = static_cast<std::time_t>(unixTicks / kTicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime(UnixEpochTicks + unixTicks + local.tm_gmtoff * kTicksPerSecond);
}

DateTime::Civil DateTime::ToCivil() const {
    // Inverse of DaysFromCivil.
    const std::int64_t z = ticks_ / kTicksPerDay - kUnixEpochDays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing: 2024-02-29 has doe 8765, and (8765 - 6)
    // / 365 gives 23, where a plain division would give 24.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March start: yoe 23 in era 5 with month 2 gives 2023 + 1 = 2024.
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int DateTime::Year() const {
    return ToCivil().year;
}
int DateTime::Month() const {
    return ToCivil().month;
}
int DateTime::Day() const {
    return ToCivil().day;
}
int DateTime::DayOfYear() const {
    const Civil civil = ToCivil();
    // Days since 1 January plus one, so 1 February is 31 + 1 = 32.
    return static_cast<int>(ticks_ / kTicksPerDay -
                            (DaysFromCivil(civil.year, 1, 1) + kUnixEpochDays)) +
           1;
}
int DateTime::Hour() const {
    // At 13:45:30 the remainder is 49,530 seconds, which gives hour 13; Minute takes the remainder
    // within the hour, 2,730 seconds, and gives 45.
    return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond));
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond);
}
DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // The sum goes through the clamping constructor, so a step below tick 0 stops at the minimum
    // value.
    return *this + TimeSpan::FromSeconds(seconds);
}
DateTime DateTime::AddDays(double days) const {
    // A day is a fixed 86,400 seconds, so whole days keep the time of day; 0.5 adds twelve hours.
    return AddSeconds(days * 86400.0);
}

std::string DateTime::ToString() const {
    const Civil civil = ToCivil();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", civil.year, civil.month, civil.day,
                       Hour(), Minute(), Second());
}

}  // namespace Halvek
