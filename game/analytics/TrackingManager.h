#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Routine.h"
#include "game/analytics/AnalyticID.h"
#include "game/analytics/IAnalytic.h"
#include "game/analytics/TrackingParams.h"
#include "game/core/SingletonComponent.h"

namespace Halvek::Analytics {

// The one analytics facade every feature calls. It fans each event out to the main sinks (the
// cloud analytics sink), owns the names of the level, screen, economy, skin and ad events, sends
// the analytics service's predefined level events itself, and tells on each change of focus
// whether the player left or came back during a full-screen ad. Main thread only.
class TrackingManager : public SingletonComponent<TrackingManager> {
public:
    // Main sinks, filled by InitTracking.
    std::vector<std::shared_ptr<IAnalytic>> Analytics;
    // Sinks of the limited channel: none are registered, so limited events reach nobody.
    std::vector<std::shared_ptr<IAnalytic>> LimitedAnalytics;
    bool IsInited = false;
    // The screen last reported through TrackButtonGameScreen.
    std::string currentScreen = "spl";
    // The full-screen ad shown within the last 2 s of real time: 0 none, 1 app-open,
    // 2 interstitial, 3 rewarded.
    int adsType = 0;

    // Replaces the main sinks with one AnalyticsSink and initialises it; runs at Start.
    void InitTracking();

    // Sends to the main sinks with every space removed from the name.
    void TrackEvent(std::string_view eventName);
    // Sends to the main sinks; the name is passed unchanged.
    void TrackEvent(std::string_view eventName, const TrackingParams& parameters);
    void TrackLimitedEvent(std::string_view eventName);
    void TrackLimitedEvent(std::string_view eventName, const TrackingParams& parameters);

    // The level-event family: the limited event, then the predefined level event, then the main
    // event ("Lv_Start_5", or "Lv_Start_StarTwo_5" with a mode). `value` is the number as the
    // caller gives it.
    void TrackLevelFirstPlay(int value, AnalyticID::GameModeName gameModeName);
    void TrackLevelFirstVictory(int value, AnalyticID::GameModeName gameModeName);
    void TrackLevelFirstLose(int value, AnalyticID::GameModeName gameModeName);
    void TrackLevelFirstSkip(int value, AnalyticID::GameModeName gameModeName);
    void TrackLevelFirstReplay(int value, AnalyticID::GameModeName gameModeName);
    void TrackAuctionStart(int value, AnalyticID::GameModeName gameModeName);
    void TrackAuctionComplete(int value, AnalyticID::GameModeName gameModeName);

    // The service's predefined level events, sent straight to it (not through the sinks, not
    // waiting for it to be ready).
    void TrackLevelStartCostCenter(int currentLevel, AnalyticID::GameModeName gameModeName);
    void TrackLevelEndCostCenter(int currentLevel, AnalyticID::GameModeName gameModeName,
                                 bool isSuccess);

    // "game_start" / "game_playing" / "game_end" (with "_<mode>" appended when a mode is
    // given): "level", then the caller's pairs.
    void TrackGamePlay(AnalyticID::GamePlayEvent gamePlayEvent, int level,
                       AnalyticID::GameModeName gameModeName,
                       const TrackingParams& addingTracking = {});
    // "game_screen" with "screen" and "button"; remembers the screen.
    void TrackButtonGameScreen(AnalyticID::ScreenID screenName, AnalyticID::ButtonID buttonName);
    // "game_economy": "currency" (the resource kind's name: Coin, Diamond ...), "value",
    // "state", "location", then the caller's pairs.
    void TrackGameEconomy(std::string_view currency, int value, AnalyticID::GameEconomyState state,
                          AnalyticID::LocationTracking location,
                          const TrackingParams& addingTracking = {});
    // "game_skin": "type" (Gun, Knife, Hammer), "id", "state", "location", the caller's pairs.
    void TrackGameSkin(std::string_view type, int id, AnalyticID::GameSkinState state,
                       AnalyticID::LocationTracking location,
                       const TrackingParams& addingTracking = {});
    void TrackGameSkill(std::string_view type, AnalyticID::GameSkinState state,
                        AnalyticID::LocationTracking location,
                        const TrackingParams& addingTracking = {});
    // "ads": "type", "state", "location", then the caller's pairs.
    void TrackAds(AnalyticID::AdsType monetizationType,
                  AnalyticID::MonetizationState monetizationState,
                  AnalyticID::LocationTracking location, const TrackingParams& addingTracking = {});
    void TrackUserBehavior(AnalyticID::UseBehaviourState state,
                           AnalyticID::LocationTracking location,
                           const TrackingParams& addingTracking = {});

    // A full-screen ad (1 app-open, 2 interstitial, 3 rewarded) is about to cover the game;
    // focus changes within 2 s of real time are put down to it.
    void ShowAdsEvent(int adsTypeInt);
    // A full-screen ad closed or failed to show; adsType clears 2 s of real time later.
    void CloseAdsEvent();

protected:
    void Start() override;
    // "app_back" when focus comes back, "app_ignore" when it goes, with "screen" = the ad tag
    // of adsType or else currentScreen.
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Routine ResetAdsType();
};

}  // namespace Halvek::Analytics
