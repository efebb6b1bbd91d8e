/*
 * Renders a stored parameter value as event text through a visitor with one overload for each type
 * the variant can hold.
 */
#include "game/analytics/TrackingParams.h"

#include <fmt/core.h>

namespace Halvek::Analytics {

std::string TrackingValue::Text() const {
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        // The shortest decimal that reads back as the same double: 0.1 gives "0.1".
        std::string operator()(double number) const { return fmt::format("{}", number); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(const EnumName& value) const { return value.name; }
    };
    return std::visit(Visitor{}, value_);
}

}  // namespace Halvek::Analytics
