#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/AdSdk/MediationPlatform.h"
#include "engine/Core/Delegate.h"
#include "game/ads/AdsManager.h"

// The adapter of the ad mediation platform: banner, interstitial, rewarded video and a medium
// rectangle. The platform calls back on the main thread; its events go to the shared handlers of
// AdsManager (whose retries back off 2, 4, 8 s), failed banners are rebuilt at once, and every
// paid impression is reported to analytics and to the attribution service.
class MediationAdsManager final : public AdsManager {
public:
    std::string sdkKey;
    bool showMediationDebugger = false;
    bool isAutoRefreshBanner = true;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardVideoID;
    std::string mrecAdUnitId;
    BannerPosition bannerPositionEditor = BannerPosition::Bottom;  // editor setting, not read
    bool isShowingBanner = false;                                  // a banner has loaded and is up
    bool showLog = true;

    // Takes the key and ids from the settings and initialises the platform; once it is ready,
    // loads every format that has an id and sets up the medium rectangle.
    void Init() override;
    void ShowMRECs() override;
    void HideMRECs() override;
    void ShowAdsBanner(BannerPosition position, Location bannerPlaceID,
                       const Params& addingTracking) override;
    void HideAdsBanner() override;
    void LoadBannerAd() override;
    void UpdateBanner() override;
    // False at once when the pacing fails; otherwise whether the platform has one ready
    // ("Inter_Ready" / "Inter_Failed" on the limited channel).
    bool IsInterAdReady() override;
    void ShowAdsInterstitial(AdsCallback callback, Location interPlaceID,
                             const Params& addingTracking) override;
    void LoadInterstitial() override;
    bool IsRewardAdReady() override;
    void ShowAdsReward(AdsCallback callback, Location location,
                       const Params& addingTracking) override;
    void LoadRewardAd() override;

    // Where the platform puts a banner asked for at `position`.
    static Engine::AdSdk::AdViewPosition MapPosition(BannerPosition position);

protected:
    void OnDestroy() override;

private:
    void OnSdkInitialized();
    void SubscribeBanner();
    // The shared handlers a full-screen format's events go to; a null one is left unsubscribed.
    struct FullScreenHandlers {
        const char* format;  // names the format in the load-failure line
        void (AdsManager::*loaded)();
        void (AdsManager::*loadFailed)();
        void (AdsManager::*displayFailed)();
        void (AdsManager::*displayed)();
        void (AdsManager::*hidden)();
        void (AdsManager::*clicked)();
        void (AdsManager::*rewarded)() = nullptr;
    };
    // Routes the events of the ad unit held in `unit` to `handlers`, and its revenue to OnPaid.
    void SubscribeFullScreen(Engine::AdSdk::FullScreenEvents& events,
                             std::string MediationAdsManager::*unit,
                             const FullScreenHandlers& handlers);
    void SetUpMRec();
    void OnPaid(const Engine::AdSdk::AdInfo& info);
    void Debug(const std::string& line) const;

    // Adds `handler(*this, args...)` to `event` until this adapter is destroyed.
    template <class... A, class F>
    void On(Engine::Event<A...>& event, F handler);

    std::vector<std::function<void()>> unsubscribe_;
    bool initialized_ = false;
};
