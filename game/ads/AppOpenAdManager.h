#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AdSdk/DirectNetwork.h"
#include "engine/Core/Routine.h"
#include "game/ads/AppOpenPlacement.h"
#include "game/ads/HalvekSettings.h"
#include "game/core/SingletonComponent.h"

// The direct network's app-open ads: one loaded ahead from the settings' app-open ids (tried in
// order, then again from the first after 0.2 s of real time), shown at launch when it arrives
// within the launch window (closed by the splash after 0.1 s, at the latest after 5 s of real
// time), and whenever the game comes back to the foreground, never within 10 s of game time
// after another full-screen ad. While one covers the game, time is frozen and sound muted.
// The network's callbacks are handed to the main-thread queue. Main thread.
class AppOpenAdManager : public Halvek::SingletonComponent<AppOpenAdManager> {
public:
    static constexpr const char* LOG_TAG = "AppOpenAdManager";
    static constexpr double kLaunchWindowSeconds = 5.0;  // real time
    static constexpr double kStartOverSeconds = 0.2;     // real time
    static constexpr double kGuardSeconds = 10.0;        // game time

    std::shared_ptr<const HalvekSettings> halvekSettings;
    float timeScaleBeforAds = 1.0f;
    AppOpenPlacement appOpenPlacement = AppOpenPlacement::app_open_ads;
    std::vector<std::string> adsIds;
    bool splAdsShowed = false;        // the launch window is over
    float lastTimeAdShowed = -10.0f;  // game time of the last full-screen ad event
    int indexAdsOpen = 0;
    std::shared_ptr<Engine::AdSdk::DirectAppOpenAd> ads_open;
    bool isShowAdsOpen = false;

    // Shows the loaded ad unless one is showing, none is loaded, or the app-open clock is less
    // than 10 s of game time old. `onAdClose` is not used.
    void ShowAdIfAvailable(std::function<void()> onAdClose = {});
    // Starts the load routine (nothing while a request is pending or an ad is loaded).
    void LoadAd();
    bool IsAdAvailable() const;
    // The app-open clock = now.
    void ResetTimeShowAds();
    // true: save the time scale, freeze the game and mute it; false: normal speed and sound.
    void SetUpGameForAds(bool adsShow);
    // Closes the launch window.
    void CloseLaunchWindow();
    static int CurrentPlayDay();
    static int CurrentCohortDay();
    // The placement's event name: "app_open_ads" or "app_open_resume".
    static const char* PlacementName(AppOpenPlacement placement);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Routine LoadRoutine();
    Engine::Routine LaunchWindow();
    void OnLoaded(std::shared_ptr<Engine::AdSdk::DirectAppOpenAd> ad,
                  std::optional<Engine::AdSdk::AdError> error);
    void OnClosed();
    void OnDisplayFailed(const Engine::AdSdk::AdError& error);
    void Track(const std::string& eventName) const;

    bool requestPending_ = false;
    bool subscribed_ = false;
};
