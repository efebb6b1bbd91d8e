/*
 * Builds the names and parameters of the game's events and sends them to the analytics sinks.
 * Start creates the sink list, and most tracking methods end in one of the TrackEvent overloads,
 * which loop over it. Level and auction methods share TrackLevelEvent, which also sends a limited
 * event and one of the cloud service's predefined level events. Two pieces of state link the
 * calls: the last reported screen and the current ad code, which together decide the screen name
 * sent when the application gains or loses focus.
 */
#include "game/analytics/TrackingManager.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/Cloud/Analytics.h"
#include "engine/Core/Log.h"
#include "game/analytics/AnalyticsSink.h"

namespace Halvek::Analytics {

using namespace AnalyticID;

namespace {

constexpr const char* kLevelModeParameter = "level_mode";
constexpr double kAdWindowSeconds = 2.0;  // real time

// Removes space characters only; "Lv Start" becomes "LvStart", and tabs or other characters stay.
std::string WithoutSpaces(std::string_view name) {
    std::string text(name);
    std::erase(text, ' ');
    return text;
}

// Takes `fixed` by value, so the caller's list is not changed. The extra parameters follow the
// fixed ones, and a key present in both lists appears twice in the result.
TrackingParams With(TrackingParams fixed, const TrackingParams& adding) {
    fixed.insert(fixed.end(), adding.begin(), adding.end());
    return fixed;
}

// Accepts text parameters only: std::get throws if a value holds another type. The level methods
// meet this by converting the level number with std::to_string, so a new numeric parameter must be
// converted too.
void LogPredefined(std::string_view event, const std::vector<Engine::Cloud::Parameter>& params) {
    std::string text = fmt::format("Tag Halvek log {}", event);
    for (const Engine::Cloud::Parameter& parameter : params) {
        text += " " + parameter.name + "=" + std::get<std::string>(parameter.value);
    }
    Engine::Log::Info(text);
}

// One row of the level-event family's naming table.
struct LevelEvent {
    // Selects the predefined event that accompanies the named one.
    enum class Predefined { LevelStart, LevelEnd };
    const char* main;      // "Lv_Start" gives "Lv_Start_5"
    const char* modeMain;  // "Lv_Start" gives "Lv_Start_StarTwo_5"
    // Base of the name for the limited sinks, used as it is when there is no mode; no level number
    // is added.
    const char* limited;
    const char* modeLimited;  // "lv_start" gives "lv_start_StarTwo"
    Predefined predefined;
    // Read only for LevelEnd; rows with LevelStart pass false and it has no effect.
    bool success;  // of the level end
};
using Predefined = LevelEvent::Predefined;

// Sends one level step three ways: to the limited sinks, as a predefined event, and under its full
// name. For the "Lv_Start" row, level 5 in StarTwo gives "Lv_Start_StarTwo_5" and
// "lv_start_StarTwo"; without a mode it gives "Lv_Start_5" and "lv_start".
void TrackLevelEvent(TrackingManager& tracking, const LevelEvent& event, int value,
                     GameModeName mode) {
    std::string main;
    std::string limited;
    // The mode decides the base name as well as the suffix, because a row may use different bases
    // with and without a mode, as the auction rows do.
    if (mode == GameModeName::none) {
        main = fmt::format("{}_{}", event.main, value);
        limited = event.limited;
    } else {
        main = fmt::format("{}_{}_{}", event.modeMain, ToString(mode), value);
        limited = fmt::format("{}_{}", event.modeLimited, ToString(mode));
    }
    tracking.TrackLimitedEvent(limited);
    if (event.predefined == Predefined::LevelStart) {
        tracking.TrackLevelStartCostCenter(value, mode);
    } else {
        tracking.TrackLevelEndCostCenter(value, mode, event.success);
    }
    tracking.TrackEvent(main);
}

}  // namespace

void TrackingManager::Start() {
    InitTracking();
}

void TrackingManager::InitTracking() {
    // Emptying the list first keeps a repeated call from adding a second sink, which would send
    // every event twice.
    Analytics.clear();
    auto sink = std::make_shared<AnalyticsSink>();
    Analytics.push_back(sink);
    sink->Init({});
    // Means that the sink list is built, not that the service is ready; the sink's own InitSuccess
    // turns true later, from the gate's callback.
    IsInited = true;
}

void TrackingManager::TrackEvent(std::string_view eventName) {
    // The name is cleaned once, before the loop, so all sinks receive the same text.
    const std::string name = WithoutSpaces(eventName);
    for (const std::shared_ptr<IAnalytic>& sink : Analytics) {
        sink->TrackEvent(name);
    }
}

void TrackingManager::TrackEvent(std::string_view eventName, const TrackingParams& parameters) {
    for (const std::shared_ptr<IAnalytic>& sink : Analytics) {
        sink->TrackEvent(eventName, parameters);
    }
}

// Loops over a separate list, so a sink in Analytics does not get these events unless it is in
// LimitedAnalytics as well. InitTracking leaves that list alone, and with an empty list the call
// does nothing.
void TrackingManager::TrackLimitedEvent(std::string_view eventName) {
    const std::string name = WithoutSpaces(eventName);
    for (const std::shared_ptr<IAnalytic>& sink : LimitedAnalytics) {
        sink->TrackEvent(name);
    }
}

void TrackingManager::TrackLimitedEvent(std::string_view eventName,
                                        const TrackingParams& parameters) {
    const std::string name = WithoutSpaces(eventName);
    for (const std::shared_ptr<IAnalytic>& sink : LimitedAnalytics) {
        sink->TrackEvent(name, parameters);
    }
}

void TrackingManager::TrackLevelFirstPlay(int value, GameModeName gameModeName) {
    TrackLevelEvent(*this,
                    {"Lv_Start", "Lv_Start", "lv_start", "lv_start", Predefined::LevelStart, false},
                    value, gameModeName);
}

void TrackingManager::TrackLevelFirstVictory(int value, GameModeName gameModeName) {
    TrackLevelEvent(*this, {"Lv_Com", "Lv_Com", "lv_com", "lv_com", Predefined::LevelEnd, true},
                    value, gameModeName);
}

void TrackingManager::TrackLevelFirstLose(int value, GameModeName gameModeName) {
    TrackLevelEvent(*this,
                    {"Lv_Lose", "Lv_Lose", "lv_lose", "lv_lose", Predefined::LevelEnd, false},
                    value, gameModeName);
}

// A skipped level is reported as a level end with success "True", the same as a victory; only the
// event names tell them apart.
void TrackingManager::TrackLevelFirstSkip(int value, GameModeName gameModeName) {
    TrackLevelEvent(*this, {"Lv_Skip", "Lv_Skip", "lv_skip", "lv_skip", Predefined::LevelEnd, true},
                    value, gameModeName);
}

// A replay closes the level as a predefined level end without success, like a loss.
void TrackingManager::TrackLevelFirstReplay(int value, GameModeName gameModeName) {
    TrackLevelEvent(
        *this, {"Lv_Replay", "Lv_Replay", "lv_replay", "lv_replay", Predefined::LevelEnd, false},
        value, gameModeName);
}

// The auction's mode forms share the level names, and its completion counts as a level start.
void TrackingManager::TrackAuctionStart(int value, GameModeName gameModeName) {
    TrackLevelEvent(
        *this,
        {"Auction_Start", "Lv_Start", "auction_start", "lv_start", Predefined::LevelStart, false},
        value, gameModeName);
}

// Level 5 without a mode gives "Auction_Com_5", and in StarOne "Lv_Com_StarOne_5", the same name
// that a first victory gives there.
void TrackingManager::TrackAuctionComplete(int value, GameModeName gameModeName) {
    TrackLevelEvent(
        *this, {"Auction_Com", "Lv_Com", "auction_com", "lv_com", Predefined::LevelStart, false},
        value, gameModeName);
}

// Calls the cloud service directly, so the sinks in Analytics do not receive this event. The mode
// parameter is added only when there is a mode.
void TrackingManager::TrackLevelStartCostCenter(int currentLevel, GameModeName gameModeName) {
    std::vector<Engine::Cloud::Parameter> params;
    params.emplace_back(Engine::Cloud::Analytics::kParameterLevel, std::to_string(currentLevel));
    if (gameModeName != GameModeName::none) {
        params.emplace_back(kLevelModeParameter, std::string(ToString(gameModeName)));
    }
    // Logging has to come before the call below, which moves the parameters away.
    LogPredefined(Engine::Cloud::Analytics::kEventLevelStart, params);
    Engine::Cloud::Analytics::Instance().LogEvent(Engine::Cloud::Analytics::kEventLevelStart,
                                                  std::move(params));
}

void TrackingManager::TrackLevelEndCostCenter(int currentLevel, GameModeName gameModeName,
                                              bool isSuccess) {
    std::vector<Engine::Cloud::Parameter> params;
    params.emplace_back(Engine::Cloud::Analytics::kParameterLevel, std::to_string(currentLevel));
    if (gameModeName != GameModeName::none) {
        params.emplace_back(kLevelModeParameter, std::string(ToString(gameModeName)));
    }
    // Sent as text, which LogPredefined needs.
    params.emplace_back(Engine::Cloud::Analytics::kParameterSuccess, isSuccess ? "True" : "False");
    LogPredefined(Engine::Cloud::Analytics::kEventLevelEnd, params);
    Engine::Cloud::Analytics::Instance().LogEvent(Engine::Cloud::Analytics::kEventLevelEnd,
                                                  std::move(params));
}

// The mode goes into the event name and the level into a parameter: game_start at level 5 in
// StarOne sends "game_start_StarOne" with level "5". Without a mode the name is just "game_start".
void TrackingManager::TrackGamePlay(GamePlayEvent gamePlayEvent, int level,
                                    GameModeName gameModeName,
                                    const TrackingParams& addingTracking) {
    std::string name(ToString(gamePlayEvent));
    if (gameModeName != GameModeName::none) {
        name = fmt::format("{}_{}", name, ToString(gameModeName));
    }
    TrackEvent(name, With({{std::string(ToString(GamePlayParam::level)), std::to_string(level)}},
                          addingTracking));
}

void TrackingManager::TrackButtonGameScreen(ScreenID screenName, ButtonID buttonName) {
    // Remembered for OnApplicationFocus, which reports this name when no ad code is set. Every
    // call replaces it, whichever button is passed.
    currentScreen = std::string(ToString(screenName));
    TrackEvent("game_screen", {{"screen", screenName}, {"button", buttonName}});
}

// The amount is turned into text before it is sent, so the cloud sink passes it on as a string and
// not as a number. Direction comes from `state`, not from the sign of the value.
void TrackingManager::TrackGameEconomy(std::string_view currency, int value, GameEconomyState state,
                                       LocationTracking location,
                                       const TrackingParams& addingTracking) {
    TrackEvent("game_economy", With({{"currency", currency},
                                     {"value", std::to_string(value)},
                                     {"state", state},
                                     {"location", location}},
                                    addingTracking));
}

// The id is sent as text, like the amount in TrackGameEconomy.
void TrackingManager::TrackGameSkin(std::string_view type, int id, GameSkinState state,
                                    LocationTracking location,
                                    const TrackingParams& addingTracking) {
    TrackEvent(
        "game_skin",
        With({{"type", type}, {"id", std::to_string(id)}, {"state", state}, {"location", location}},
             addingTracking));
}

// Uses the skin states for skills and, unlike TrackGameSkin, sends no id; a caller can add one
// through `addingTracking`.
void TrackingManager::TrackGameSkill(std::string_view type, GameSkinState state,
                                     LocationTracking location,
                                     const TrackingParams& addingTracking) {
    TrackEvent("game_skill",
               With({{"type", type}, {"state", state}, {"location", location}}, addingTracking));
}

void TrackingManager::TrackAds(AdsType monetizationType, MonetizationState monetizationState,
                               LocationTracking location, const TrackingParams& addingTracking) {
    TrackEvent(
        "ads",
        With({{"type", monetizationType}, {"state", monetizationState}, {"location", location}},
             addingTracking));
}

void TrackingManager::TrackUserBehavior(UseBehaviourState state, LocationTracking location,
                                        const TrackingParams& addingTracking) {
    TrackEvent("user_behaviour", With({{"state", state}, {"location", location}}, addingTracking));
}

// Codes 1, 2 and 3 mean app-open, interstitial and rewarded, as OnApplicationFocus reads them;
// they are not AdsType values. The code is set before the routine that will clear it is started.
void TrackingManager::ShowAdsEvent(int adsTypeInt) {
    adsType = adsTypeInt;
    StartRoutine(ResetAdsType(), "ResetAdsType");
}

// Leaves the code as it is and starts the delayed clear, so a focus change arriving just after
// closing can still be put down to the ad.
void TrackingManager::CloseAdsEvent() {
    StartRoutine(ResetAdsType(), "ResetAdsType");
}

// Clears the code after two seconds; from then on focus changes are reported under the current
// screen again.
Engine::Routine TrackingManager::ResetAdsType() {
    co_await Engine::WaitRealtime(kAdWindowSeconds);
    adsType = 0;
}

// An ad can take the focus from the game, so an ad code that is set replaces the screen name. With
// code 2, losing focus sends "app_ignore" with screen "inter"; with code 0 and "home" as the last
// screen, regaining it sends "app_back" with "home".
void TrackingManager::OnApplicationFocus(bool hasFocus) {
    std::string screen;
    switch (adsType) {
        case 1:
            screen = "appopen";
            break;
        case 2:
            screen = "inter";
            break;
        case 3:
            screen = "reward";
            break;
        // Covers 0 and any code without a case above.
        default:
            screen = currentScreen;
            break;
    }
    TrackEvent(hasFocus ? "app_back" : "app_ignore", {{"screen", screen}});
}

}  // namespace Halvek::Analytics
