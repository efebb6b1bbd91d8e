#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AdSdk/DirectNetwork.h"
#include "engine/Core/Routine.h"
#include "game/ads/AdsManager.h"

// The adapter of the direct ad network: banner, interstitial and rewarded video. Interstitials and
// rewarded videos load from four unit ids in turn: a failed load tries the next id one second of
// real time later; after the last one it starts over at the first after 2, 4, ... 64 s
// (interstitials) or 2, 4, 8, 16 s (rewarded). The network calls back on its own threads; every
// callback is handed to the main-thread queue before it touches the adapter, and is dropped when
// the adapter is gone by then.
class DirectAdsManager final : public AdsManager {
public:
    static constexpr double kNextIdSeconds = 1.0;  // real time
    static constexpr int kInterMaxExponent = 6;    // 64 s
    static constexpr int kRewardMaxExponent = 4;   // 16 s

    bool showMediationDebugger = false;                            // editor setting, not read
    BannerPosition bannerPositionEditor = BannerPosition::Bottom;  // editor setting, not read
    std::vector<std::string> bannerIDs;
    std::vector<std::string> interstitialIDs;
    std::vector<std::string> rewardVideoIDs;
    std::shared_ptr<Engine::AdSdk::DirectBannerView> bannerView;
    std::shared_ptr<Engine::AdSdk::DirectInterstitialAd> interstitial;
    std::shared_ptr<Engine::AdSdk::DirectRewardedAd> rewardedAd;
    bool isShowingBanner = false;
    int currentInterIndexID = 0;
    int currentRewardIndexID = 0;

    // Starts the network; once it is ready, loads an interstitial and a rewarded video and starts
    // the app-open ads' loading.
    void Init() override;
    void ShowAdsBanner(BannerPosition position, Location bannerPlaceID,
                       const Params& addingTracking) override;
    void HideAdsBanner() override;
    void ShowAdsInterstitial(AdsCallback callback, Location interPlaceID,
                             const Params& addingTracking) override;
    // A loaded interstitial that can be shown, and the direct pacing allows one.
    bool IsInterAdReady() override;
    // The pacing rule with the remote DirectInterstitialInterval.
    bool CanShowFull() override;
    void ShowAdsReward(AdsCallback callback, Location location,
                       const Params& addingTracking) override;
    bool IsRewardAdReady() override;
    // Requests a rewarded video with the id at currentRewardIndexID.
    void LoadRewardAd() override;

    // The seconds the cascade waits before its next load after `attempts` full rounds of ids.
    static double BackOffSeconds(int attempts, int maxExponent);

private:
    void OnSdkReady();
    void RequestInterstitial();
    void OnInterstitialLoaded(std::shared_ptr<Engine::AdSdk::DirectInterstitialAd> ad,
                              std::optional<Engine::AdSdk::AdError> error);
    void OnRewardLoaded(std::shared_ptr<Engine::AdSdk::DirectRewardedAd> ad,
                        std::optional<Engine::AdSdk::AdError> error);
    // The next id after one second, or the first id after the back-off.
    void ReloadInterAd();
    void FreshLoadReward();
    // Steps a cascade's `index` to its next id, or after the last one back to the first with one
    // more of its `attempts`; returns the seconds (real time) to wait before that load.
    static double NextLoadDelay(int& index, int& attempts, const std::vector<std::string>& ids,
                                int maxExponent);
    Engine::Routine LoadAfter(double seconds, bool interstitial);
    void CreateBanner();
    void OnInterDisplayFailed();
    void TrackDirect(const char* eventName, const char* key, Location location);
};
