#pragma once

#include <memory>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Routine.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/HalvekSettings.h"
#include "game/analytics/AnalyticID.h"
#include "game/analytics/TrackingParams.h"

// What an ad request answers: true once the ad closed (for a rewarded video: only when the
// reward was earned), false when none was shown.
using AdsCallback = Engine::Callback<void(bool)>;

// Base of the ad network adapters: the rules every network shares. The pacing of interstitials,
// the handlers the adapters call from their network's callbacks (muting and freezing the game
// while a full-screen ad covers it, restoring it afterwards, answering the pending request,
// retrying failed loads after 2, 4, 8, 8 ... s of real time, and the analytics of each step).
// The base operations do nothing or answer false; the base alone paces and answers "no ad".
// Main thread only: adapters hand callbacks from other threads over first.
class AdsManager : public Engine::Component {
public:
    using Location = Halvek::Analytics::AnalyticID::LocationTracking;
    using Params = Halvek::Analytics::TrackingParams;

    std::shared_ptr<const HalvekSettings> halvekSettings;  // taken from the facade at Start
    AdsCallback mInterstitialAdCallback;
    AdsCallback mRewardedAdCallback;
    // The request whose rewarded video closed, answered once a late reward has had its chance.
    AdsCallback mClosedRewardCallback;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    // Game time (Time::time, stopped while frozen) of the last interstitial impression.
    float _lastTimeShowInterstitial = 0.0f;
    int retryAttempt = 0;   // consecutive interstitial load failures
    int retryAttempt2 = 0;  // consecutive rewarded load failures
    Location mInterPlaceID = Location::none;
    Location mRewardPlaceID = Location::none;
    Location mBannerPlaceID = Location::none;
    Params interDictTracking;
    Params rewardDictTracking;
    Params bannerDictTracking;
    bool mHaveRewarded = false;
    float currentTimescale = 1.0f;
    bool startAds = false;  // the first pacing check of the process has been made

    // Raised wherever the app-open ads' clock is to be set to now (full-screen impressions and
    // closes), so no app-open ad follows another full-screen ad within its guard time.
    static inline Engine::Event<> OnAppOpenClockReset;

    // --- The adapter's operations (base: nothing, false, or the pacing rule) ---
    virtual void Init() {}
    virtual void ShowMRECs() {}
    virtual void HideMRECs() {}
    virtual void ShowAdsBanner(BannerPosition position, Location bannerPlaceID,
                               const Params& addingTracking);
    virtual void HideAdsBanner() {}
    virtual void ShowAdsReward(AdsCallback callback, Location location,
                               const Params& addingTracking);
    virtual void LoadBannerAd() {}
    virtual void UpdateBanner() {}
    virtual bool IsRewardAdReady() { return false; }
    virtual void LoadRewardAd() {}
    virtual void ShowAdsInterstitial(AdsCallback callback, Location interPlaceID,
                                     const Params& addingTracking);
    virtual bool IsInterAdReady() { return false; }
    // The pacing rule with the remote InterstitialInterval.
    virtual bool CanShowFull();
    virtual void LoadInterstitial() {}

    // The pacing rule with `intervalSeconds`: the first check of the process passes (and is
    // spent); later ones pass once that much game time has gone by since the last impression.
    bool CanShowFull(float intervalSeconds);
    // The pacing clock = now.
    void ResetTimeShowInterstitial();

    // --- Shared handlers, called by the adapters from their network's events ---
    void InterAdImpressionEvent();
    void InterAdCloseEvent();
    void InterAdLoadedEvent();
    void InterAdLoadFailEvent();
    void InterAdShowFailEvent();
    void InterAdClickEvent();
    void RewardAdImpressionEvent();
    void RewardAdRewardedEvent();
    void RewardAdCloseEvent();
    void RewardAdShowFailedEvent();
    void RewardAdLoadFailedEvent();
    void RewardAdLoadedEvent();
    void RewardAdClickedEvent();
    // Answers the request whose video closed now, with the reward as it stands; adapters call it
    // before a new rewarded request resets the reward flag.
    void AnswerClosedReward();
    void BannerAdLoadedEvent();
    void BannerAdImpressionEvent();
    void BannerAdCloseEvent();
    void BannerAdLoadFailEvent();
    void BannerAdShowFailEvent();
    void BannerAdClickEvent();

    // 2^min(3, attempts) seconds: 2, 4, 8, 8 ...
    static float RetryDelay(int attempts);
    // Calls `callback(value)` when set and its target is alive.
    static void Answer(const AdsCallback& callback, bool value);
    // Sets the engine's listener volume to 0 (mute) or 1.
    static void MuteAll(bool mute);

protected:
    void Start() override;

private:
    void TrackAds(Halvek::Analytics::AnalyticID::AdsType type,
                  Halvek::Analytics::AnalyticID::MonetizationState state, Location location,
                  const Params& extra) const;
    static void TrackBoth(const char* eventName);
    Engine::Routine RetryAfter(float seconds, bool interstitial);
    Engine::Routine RewardCheck();
};
