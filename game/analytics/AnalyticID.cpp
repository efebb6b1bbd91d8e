/*
 * Turns analytics enumeration values into the text that is sent. Each list macro from the header
 * is expanded into a constant array of string literals, and each ToString overload passes its
 * value and the matching array to NameOf. Enumerators and strings come from the same list in the
 * same order, so a value's number is also its index in the array.
 */
#include "game/analytics/AnalyticID.h"

#include <array>
#include <cstddef>
#include <string>

namespace Halvek::Analytics::AnalyticID {
namespace {

// Quotes the entry exactly as it is spelled in the list. The comma separates the array elements,
// and the one left after the last entry is allowed in a braced initializer.
#define SHINEBOX_ANALYTIC_NAME(name) #name,

// The name of `value`, or its number as text.
template <std::size_t N, class E>
std::string NameOf(const std::array<const char*, N>& names, E value) {
    // A negative value wraps to a huge unsigned index, so the single comparison below rejects
    // numbers under 0 as well as numbers past the end.
    const auto index = static_cast<std::size_t>(value);
    // With the three economy states, 2 gives "earn", while 3 gives "3" and -1 gives "-1".
    return index < N ? std::string(names[index]) : std::to_string(static_cast<std::int32_t>(value));
}

// The array length is deduced from the list and reaches NameOf as N, so a new list entry needs no
// count changed here.
constexpr std::array kGamePlayEventNames = {SHINEBOX_GAME_PLAY_EVENT(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kGamePlayParamNames = {SHINEBOX_GAME_PLAY_PARAM(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kGamePlayStateNames = {SHINEBOX_GAME_PLAY_STATE(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kGameModeNameNames = {SHINEBOX_GAME_MODE_NAME(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kGameEconomyStateNames = {SHINEBOX_GAME_ECONOMY_STATE(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kGameSkinStateNames = {SHINEBOX_GAME_SKIN_STATE(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kUseBehaviourStateNames = {
    SHINEBOX_USE_BEHAVIOUR_STATE(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kAdsTypeNames = {SHINEBOX_ADS_TYPE(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kMonetizationStateNames = {
    SHINEBOX_MONETIZATION_STATE(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kLocationTrackingNames = {SHINEBOX_LOCATION_TRACKING(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kScreenIDNames = {SHINEBOX_SCREEN_ID(SHINEBOX_ANALYTIC_NAME)};
constexpr std::array kButtonIDNames = {SHINEBOX_BUTTON_ID(SHINEBOX_ANALYTIC_NAME)};

#undef SHINEBOX_ANALYTIC_NAME

}  // namespace

std::string ToString(GamePlayEvent value) {
    return NameOf(kGamePlayEventNames, value);
}
std::string ToString(GamePlayParam value) {
    return NameOf(kGamePlayParamNames, value);
}
std::string ToString(GamePlayState value) {
    return NameOf(kGamePlayStateNames, value);
}
std::string ToString(GameModeName value) {
    return NameOf(kGameModeNameNames, value);
}
std::string ToString(GameEconomyState value) {
    return NameOf(kGameEconomyStateNames, value);
}
std::string ToString(GameSkinState value) {
    return NameOf(kGameSkinStateNames, value);
}
std::string ToString(UseBehaviourState value) {
    return NameOf(kUseBehaviourStateNames, value);
}
std::string ToString(AdsType value) {
    return NameOf(kAdsTypeNames, value);
}
std::string ToString(MonetizationState value) {
    return NameOf(kMonetizationStateNames, value);
}
std::string ToString(LocationTracking value) {
    return NameOf(kLocationTrackingNames, value);
}
std::string ToString(ScreenID value) {
    return NameOf(kScreenIDNames, value);
}
std::string ToString(ButtonID value) {
    return NameOf(kButtonIDNames, value);
}

}  // namespace Halvek::Analytics::AnalyticID
