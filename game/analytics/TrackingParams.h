#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/analytics/AnalyticID.h"

namespace Halvek::Analytics {

// The name of an enumeration value, as events carry it.
struct EnumName {
    std::string name;
    friend bool operator==(const EnumName&, const EnumName&) = default;
};

// One parameter value as a feature hands it over: text, a whole number, a floating-point
// number, a flag, or an enumeration value (kept as its name). Enumerations with a ToString found
// next to them (the AnalyticID ones) convert implicitly.
class TrackingValue {
public:
    using Storage = std::variant<std::string, std::int64_t, double, bool, EnumName>;

    TrackingValue(std::string text) : value_(std::move(text)) {}
    TrackingValue(const char* text) : value_(std::string(text)) {}
    TrackingValue(std::string_view text) : value_(std::string(text)) {}
    TrackingValue(bool flag) : value_(flag) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) TrackingValue(T number)
        : value_(static_cast<std::int64_t>(number)) {}
    template <class T>
    requires std::is_floating_point_v<T> TrackingValue(T number)
        : value_(static_cast<double>(number)) {}
    template <class E>
    requires(std::is_enum_v<E>&& requires(E e) { ToString(e); }) TrackingValue(E value)
        : value_(EnumName{std::string(ToString(value))}) {}

    const Storage& value() const { return value_; }
    // The text form: numbers in decimal, flags "True" or "False", enumerations by name.
    std::string Text() const;

    friend bool operator==(const TrackingValue&, const TrackingValue&) = default;

private:
    Storage value_;
};

// An event's parameters in the order they were added (fixed pairs first, then the caller's).
using TrackingParams = std::vector<std::pair<std::string, TrackingValue>>;

}  // namespace Halvek::Analytics
