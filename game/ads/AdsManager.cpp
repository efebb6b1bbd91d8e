/*
 * Turns an ad network's events into sound, time scale, analytics, retries and a yes or no for the
 * requester. The Show methods here record the placement and tracking data that the event handlers
 * report later, and the two full-screen ones answer false. A rewarded close does not answer
 * directly: it parks the callback in mClosedRewardCallback, and RewardCheck or AnswerClosedReward
 * delivers the result. Failed full-screen ads raise retryAttempt or retryAttempt2 and start a
 * named RetryAfter routine; a loaded ad sets its counter back to zero.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "game/Canvas/TimeManager.h"
#include "game/ads/API.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"

using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::AdsType;
using Halvek::Analytics::AnalyticID::MonetizationState;
using Halvek::RemoteService::RemoteConfigManager;

namespace {

// How long a closed video waits for a reward event that arrives after the close event.
constexpr double kRewardCheckSeconds = 0.5;  // real time

// May return null, so callers test the result and drop the event when there is no tracking
// manager.
TrackingManager* Tracking() {
    return TrackingManager::TryInstance();
}

void CloseAdsEvent() {
    if (TrackingManager* tracking = Tracking()) {
        tracking->CloseAdsEvent();
    }
}

// Closing a full-screen ad always restores normal speed, not the saved scale.
void RestoreTimeScale() {
    if (TimeManager::IsInstanceValid()) {
        TimeManager::Instance()->SetTimeScale(1.0f);
    } else {
        Engine::Time::SetTimeScale(1.0f);
    }
}

}  // namespace

void AdsManager::Start() {
    // Without the facade, halvekSettings keeps its present value, which is null unless something
    // else set it.
    if (API::IsInstanceValid()) {
        halvekSettings = API::Instance()->GetHalvekSettings();
    }
}

void AdsManager::ShowAdsBanner(BannerPosition position, Location bannerPlaceID,
                               const Params& addingTracking) {
    mBannerPosition = position;
    mBannerPlaceID = bannerPlaceID;
    bannerDictTracking = addingTracking;
}

void AdsManager::ShowAdsReward(AdsCallback callback, Location location,
                               const Params& addingTracking) {
    // The callback is answered at once and not stored, so mRewardedAdCallback is left untouched by
    // the base.
    mRewardPlaceID = location;
    rewardDictTracking = addingTracking;
    Answer(callback, false);  // no network: nothing is ever ready
}

void AdsManager::ShowAdsInterstitial(AdsCallback callback, Location interPlaceID,
                                     const Params& addingTracking) {
    mInterPlaceID = interPlaceID;
    interDictTracking = addingTracking;
    Answer(callback, false);
}

bool AdsManager::CanShowFull() {
    // Without a remote configuration the interval stays 0, so elapsed game time alone does not
    // hold an interstitial back.
    float interval = 0.0f;
    if (RemoteConfigManager::IsInstanceValid()) {
        interval = RemoteConfigManager::Instance()->GetApiInfor()->InterstitialInterval;
    }
    return CanShowFull(interval);
}

bool AdsManager::CanShowFull(float intervalSeconds) {
    // The free pass is used up by asking, whether or not an ad follows. With an interval of 30, a
    // first check at 3 s passes; a second at 4 s, with no impression yet, compares 4 - 0 with 30
    // and is refused.
    if (!startAds) {
        startAds = true;
        return true;
    }
    return Engine::Time::timeAsDouble() - _lastTimeShowInterstitial >= intervalSeconds;
}

void AdsManager::ResetTimeShowInterstitial() {
    _lastTimeShowInterstitial = static_cast<float>(Engine::Time::timeAsDouble());
}

float AdsManager::RetryDelay(int attempts) {
    // The handlers raise their counter before calling this, so a first failure gives 2^1 = 2 s. A
    // fifth gives 2^min(3, 5) = 8 s. Zero attempts would give 1 s.
    return std::pow(2.0f, static_cast<float>(std::min(3, attempts)));
}

void AdsManager::Answer(const AdsCallback& callback, bool value) {
    if (!callback) {
        return;
    }
    // The object that asked may have been destroyed while the ad was up; calling into it would use
    // a dead target.
    if (!callback.IsTargetAlive()) {
        Engine::Log::Warning("Ads: the requester of an ad is gone; its answer is dropped");
        return;
    }
    callback(value);
}

void AdsManager::MuteAll(bool mute) {
    Engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
}

void AdsManager::TrackAds(AdsType type, MonetizationState state, Location location,
                          const Params& extra) const {
    if (TrackingManager* tracking = Tracking()) {
        tracking->TrackAds(type, state, location, extra);
    }
}

void AdsManager::TrackBoth(const char* eventName) {
    if (TrackingManager* tracking = Tracking()) {
        tracking->TrackEvent(eventName);
        tracking->TrackLimitedEvent(eventName);
    }
}

Engine::Routine AdsManager::RetryAfter(float seconds, bool interstitial) {
    // Real time keeps running at time scale 0, so a frozen game does not hold up the retry. The
    // load calls below are virtual and reach the adapter's own version.
    co_await Engine::WaitRealtime(seconds);
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewardAd();
    }
}

Engine::Routine AdsManager::RewardCheck() {
    co_await Engine::WaitRealtime(kRewardCheckSeconds);
    // The slot is emptied before the callback runs, so the same request cannot be answered twice.
    // mHaveRewarded is read only after the wait, which lets a reward that came 0.3 s after the
    // close still count.
    const AdsCallback callback = std::exchange(mClosedRewardCallback, nullptr);
    Answer(callback, mHaveRewarded);
}

void AdsManager::AnswerClosedReward() {
    // The pending check is stopped first because this call takes over its answer. With no closed
    // request waiting, the exchanged callback is empty and Answer does nothing.
    StopRoutine("RewardCheck");
    const AdsCallback callback = std::exchange(mClosedRewardCallback, nullptr);
    Answer(callback, mHaveRewarded);
}

// --- Interstitial ---

void AdsManager::InterAdImpressionEvent() {
    OnAppOpenClockReset.Invoke();
    currentTimescale = Engine::Time::timeScale();
    MuteAll(true);
    retryAttempt = 0;
    // The pacing interval runs from the impression, not from the close.
    ResetTimeShowInterstitial();
    TrackAds(AdsType::interstitial, MonetizationState::show_success, mInterPlaceID,
             interDictTracking);
    TrackBoth("Inter_Impression");
    TrackBoth("Ads_Impression");
}

void AdsManager::InterAdCloseEvent() {
    CloseAdsEvent();
    // Sound and speed come back before the requester is answered, so its callback runs in a game
    // that is already moving again.
    MuteAll(false);
    RestoreTimeScale();
    LoadInterstitial();
    Answer(mInterstitialAdCallback, true);
    TrackAds(AdsType::interstitial, MonetizationState::close, mInterPlaceID, interDictTracking);
    OnAppOpenClockReset.Invoke();
}

void AdsManager::InterAdShowFailEvent() {
    CloseAdsEvent();
    MuteAll(false);
    ++retryAttempt;
    Answer(mInterstitialAdCallback, true);
    // Stopping the routine by name first keeps a single interstitial retry waiting; the newest
    // failure sets the delay.
    StopRoutine("RetryInterstitial");
    StartRoutine(RetryAfter(RetryDelay(retryAttempt), true), "RetryInterstitial");
    TrackAds(AdsType::interstitial, MonetizationState::show_failed, mInterPlaceID,
             interDictTracking);
}

void AdsManager::InterAdLoadFailEvent() {
    // Load and show failures share this counter, so a load failure right after a show failure
    // waits 4 s instead of 2 s.
    ++retryAttempt;
    StopRoutine("RetryInterstitial");
    StartRoutine(RetryAfter(RetryDelay(retryAttempt), true), "RetryInterstitial");
    TrackAds(AdsType::interstitial, MonetizationState::load_failed, mInterPlaceID,
             interDictTracking);
}

void AdsManager::InterAdLoadedEvent() {
    retryAttempt = 0;
}

void AdsManager::InterAdClickEvent() {
    TrackBoth("Inter_Click");
    TrackBoth("Ads_Click");
    TrackAds(AdsType::interstitial, MonetizationState::click, mInterPlaceID, interDictTracking);
}

// --- Rewarded ---

void AdsManager::RewardAdImpressionEvent() {
    // This moves the app-open clock but not the interstitial pacing clock, so a rewarded video
    // does not delay the next interstitial.
    OnAppOpenClockReset.Invoke();
    MuteAll(true);
    currentTimescale = Engine::Time::timeScale();
    TrackBoth("Reward_Impression");
    TrackBoth("Ads_Impression");
    TrackAds(AdsType::rewarded, MonetizationState::show_success, mRewardPlaceID,
             rewardDictTracking);
}

void AdsManager::RewardAdRewardedEvent() {
    TrackAds(AdsType::rewarded, MonetizationState::completed, mRewardPlaceID, rewardDictTracking);
    // The close handler does not read this flag at once, so the reward event may come shortly
    // before or shortly after the close event.
    mHaveRewarded = true;
}

void AdsManager::RewardAdCloseEvent() {
    MuteAll(false);
    RestoreTimeScale();
    // An earlier closed video may still be waiting in mClosedRewardCallback. It is answered first,
    // since the next assignment would overwrite its callback and leave that requester without an
    // answer. When no request is pending, a waiting callback stays in place and merely gets a
    // fresh 0.5 s.
    if (mRewardedAdCallback) {
        AnswerClosedReward();
        mClosedRewardCallback = std::exchange(mRewardedAdCallback, nullptr);
    }
    StopRoutine("RewardCheck");
    StartRoutine(RewardCheck(), "RewardCheck");
    LoadRewardAd();
    CloseAdsEvent();
    TrackAds(AdsType::rewarded, MonetizationState::close, mRewardPlaceID, rewardDictTracking);
    OnAppOpenClockReset.Invoke();
}

void AdsManager::RewardAdShowFailedEvent() {
    CloseAdsEvent();
    TrackAds(AdsType::rewarded, MonetizationState::show_failed, mRewardPlaceID, rewardDictTracking);
    ++retryAttempt2;
    StopRoutine("RetryReward");
    StartRoutine(RetryAfter(RetryDelay(retryAttempt2), false), "RetryReward");
    MuteAll(false);
    // The member is emptied before the answer goes out, so a callback that asks for another video
    // at once can store its new callback without this handler wiping it afterwards.
    const AdsCallback callback = std::move(mRewardedAdCallback);
    mRewardedAdCallback = nullptr;
    Answer(callback, false);
}

void AdsManager::RewardAdLoadFailedEvent() {
    // Counted apart from interstitials, so trouble with one format does not lengthen the other's
    // delay.
    ++retryAttempt2;
    StopRoutine("RetryReward");
    StartRoutine(RetryAfter(RetryDelay(retryAttempt2), false), "RetryReward");
    TrackAds(AdsType::rewarded, MonetizationState::load_failed, mRewardPlaceID, rewardDictTracking);
}

void AdsManager::RewardAdLoadedEvent() {
    retryAttempt2 = 0;
}

void AdsManager::RewardAdClickedEvent() {
    TrackAds(AdsType::rewarded, MonetizationState::click, mRewardPlaceID, rewardDictTracking);
}

// --- Banner ---

void AdsManager::BannerAdLoadedEvent() {
    // Both flags are set before the event goes out. Active panels react to the event, while a
    // panel enabled later reads CanvasDetechBanner::isShowBanner in OnEnable. The payload must be
    // a plain bool, because the panels' listener accepts no other type.
    API::IsBannerShowing = true;
    CanvasDetechBanner::isShowBanner = true;
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::BannerShowing, this, true);
}

void AdsManager::BannerAdImpressionEvent() {
    TrackAds(AdsType::banner, MonetizationState::show_success, mBannerPlaceID, bannerDictTracking);
    TrackBoth("Banner_Impression");
}

void AdsManager::BannerAdCloseEvent() {
    TrackAds(AdsType::banner, MonetizationState::close, mBannerPlaceID, bannerDictTracking);
}

void AdsManager::BannerAdLoadFailEvent() {
    // The failure is tracked before the new load, and banner failures leave both retry counters
    // alone.
    TrackAds(AdsType::banner, MonetizationState::load_failed, mBannerPlaceID, bannerDictTracking);
    LoadBannerAd();
}

void AdsManager::BannerAdShowFailEvent() {
    TrackAds(AdsType::banner, MonetizationState::show_failed, mBannerPlaceID, bannerDictTracking);
    LoadBannerAd();
}

void AdsManager::BannerAdClickEvent() {
    TrackAds(AdsType::banner, MonetizationState::click, mBannerPlaceID, bannerDictTracking);
    UpdateBanner();
}
