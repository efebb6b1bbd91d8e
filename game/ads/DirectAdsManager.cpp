/*
 * Loads, shows and reports the direct ad network's banner, interstitials and rewarded videos. Init
 * starts the network, and OnSdkReady then copies the unit ids from the settings and requests the
 * first full-screen ads. A failed full-screen load goes through NextLoadDelay and a delayed
 * LoadAfter back to the request, while a successful one replaces the stored ad, attaches its
 * handlers and resets the cascade. The show methods store the caller's callback and placement
 * first, because later events work from those members. Network callbacks pass through OnMain, so
 * their handlers change the members on the main thread.
 */
#include "game/ads/DirectAdsManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "game/ads/API.h"
#include "game/ads/AdRevenue.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/MainThreadHandoff.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"

using Engine::AdSdk::AdError;
using Engine::AdSdk::AdValue;
using Engine::AdSdk::DirectBannerView;
using Engine::AdSdk::DirectInterstitialAd;
using Engine::AdSdk::DirectNetwork;
using Engine::AdSdk::DirectRewardedAd;
using Halvek::EventDispatcher;
using Halvek::EventID;
using Halvek::Analytics::TrackingManager;
using Halvek::RemoteService::RemoteConfigManager;

namespace {

// Texts: keys of the string tables.
constexpr const char* kVideoUnavailableText = "toast.video_unavailable";

// Index `index` clamped into `ids` (which is not empty).
const std::string& IdAt(const std::vector<std::string>& ids, int index) {
    // With two ids, an index of 3 gives the second id. An empty list would hand std::clamp an
    // upper bound below its lower one, which is undefined, so both request methods return early
    // when they have no ids.
    return ids[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(ids.size()) - 1))];
}

// The last index a cascade steps to before it backs off: the fourth id, or the list's end.
int LastIndex(const std::vector<std::string>& ids) {
    // Two ids give 1. Six ids give 3, so the fifth and sixth are not tried. An empty list gives
    // -1, which sends NextLoadDelay straight to its back-off.
    return std::min(3, static_cast<int>(ids.size()) - 1);
}

}  // namespace

// Call this on the main thread: the queue is picked when the handler is made, not when the network
// calls it.
template <class F>
auto OnMain(DirectAdsManager* self, F work) {
    return OnMainThread(self, std::move(work));
}

// The cap applies to the exponent. With a cap of 6, attempts 1, 2 and 6 give 2, 4 and 64 s, and
// attempt 9 still gives 64 s.
double DirectAdsManager::BackOffSeconds(int attempts, int maxExponent) {
    return std::pow(2.0, std::min(maxExponent, attempts));
}

bool DirectAdsManager::CanShowFull() {
    float interval = 0.0f;
    // Without a remote config the interval passed to the base rule stays 0.
    if (RemoteConfigManager::IsInstanceValid()) {
        interval = RemoteConfigManager::Instance()->GetApiInfor()->DirectInterstitialInterval;
    }
    return AdsManager::CanShowFull(interval);
}

void DirectAdsManager::TrackDirect(const char* eventName, const char* key, Location location) {
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackEvent(eventName, {{key, location}});
    }
}

// --- Start-up ---

void DirectAdsManager::Init() {
    DirectNetwork::Initialize(OnMain(this, [](DirectAdsManager& self) { self.OnSdkReady(); }));
}

void DirectAdsManager::OnSdkReady() {
    // Settings that are already set are kept. If there are none at all, the id lists keep what
    // they held before, and the checks below work on that.
    if (!halvekSettings && API::IsInstanceValid()) {
        halvekSettings = API::Instance()->GetHalvekSettings();
    }
    if (halvekSettings) {
        bannerIDs = halvekSettings->directBannerIDs;
        interstitialIDs = halvekSettings->directInterstitialIDs;
        rewardVideoIDs = halvekSettings->directRewardVideoIDs;
    }
    // Both cascades return to their first id before the first requests read the index.
    currentInterIndexID = 0;
    currentRewardIndexID = 0;
    if (!interstitialIDs.empty()) {
        RequestInterstitial();
    } else {
        Engine::Log::Error("DirectAdsManager: no interstitial ids in the settings");
    }
    if (!rewardVideoIDs.empty()) {
        LoadRewardAd();
    } else {
        Engine::Log::Error("DirectAdsManager: no rewarded video ids in the settings");
    }
    if (AppOpenAdManager::IsInstanceValid()) {
        AppOpenAdManager::Instance()->LoadAd();
    }
}

// The unit id is not fixed when the wait starts: the request method reads the cascade's index once
// the wait is over.
Engine::Routine DirectAdsManager::LoadAfter(double seconds, bool interstitialLoad) {
    co_await Engine::WaitRealtime(seconds);
    if (interstitialLoad) {
        RequestInterstitial();
    } else {
        LoadRewardAd();
    }
}

// --- Interstitial ---

void DirectAdsManager::RequestInterstitial() {
    if (interstitialIDs.empty()) {
        return;
    }
    // The result arrives through the queue in a later frame, so OnInterstitialLoaded never runs
    // inside the LoadAfter routine that made the request, and its StopRoutine call cannot cut off
    // the routine it runs in.
    DirectInterstitialAd::Load(
        IdAt(interstitialIDs, currentInterIndexID),
        OnMain(this, [](DirectAdsManager& self, std::shared_ptr<DirectInterstitialAd> ad,
                        std::optional<AdError> error) { self.OnInterstitialLoaded(ad, error); }));
}

// A null `ad` marks the failure; `error` only supplies the log text and may be empty.
void DirectAdsManager::OnInterstitialLoaded(std::shared_ptr<DirectInterstitialAd> ad,
                                            std::optional<AdError> error) {
    if (!ad) {
        Engine::Log::Info("DirectAdsManager: interstitial {} failed to load: {}",
                          IdAt(interstitialIDs, currentInterIndexID),
                          error ? error->message : std::string("no ad"));
        ReloadInterAd();
        TrackDirect("InterstitialAd", "AdLoadFailed", mInterPlaceID);
        return;
    }
    // The previous ad has to be destroyed before its pointer is overwritten, as the adapter cannot
    // reach it afterwards.
    if (interstitial) {
        interstitial->Destroy();
    }
    interstitial = ad;
    // None of these handlers captures `ad`. A captured pointer would make the ad own itself
    // through its own events and keep it from being freed.
    ad->opened += OnMain(this, [](DirectAdsManager& self) { self.InterAdImpressionEvent(); });
    ad->closed += OnMain(this, [](DirectAdsManager& self) { self.InterAdCloseEvent(); });
    ad->failedToShow +=
        OnMain(this, [](DirectAdsManager& self, AdError) { self.OnInterDisplayFailed(); });
    ad->paid += OnMain(this, [](DirectAdsManager& self, AdValue value) {
        if (self.halvekSettings) {
            AdRevenue::ReportDirect(AdRevenue::DirectFormat::interstitial, value,
                                    *self.halvekSettings);
        }
    });
    // A loaded ad ends the cascade, so the next failure counts from the first id and a 2 s
    // back-off again.
    currentInterIndexID = 0;
    retryAttempt = 0;
}

// With four ids, failures at index 0, 1 and 2 step to 1, 2 and 3 with one second each; a failure
// at 3 returns to 0 and waits 2 s, the next full round 4 s. With a single id every failure is a
// full round, so the back-off starts at once.
double DirectAdsManager::NextLoadDelay(int& index, int& attempts,
                                       const std::vector<std::string>& ids, int maxExponent) {
    if (index < LastIndex(ids)) {
        ++index;
        return kNextIdSeconds;
    }
    ++attempts;
    index = 0;
    return BackOffSeconds(attempts, maxExponent);
}

void DirectAdsManager::ReloadInterAd() {
    // Stopping the waiting routine by name first keeps at most one delayed interstitial load
    // pending.
    StopRoutine("ReloadInterstitial");
    const double delay =
        NextLoadDelay(currentInterIndexID, retryAttempt, interstitialIDs, kInterMaxExponent);
    StartRoutine(LoadAfter(delay, true), "ReloadInterstitial");
}

void DirectAdsManager::OnInterDisplayFailed() {
    TrackDirect("InterstitialAd", "AdFailedToDisplay", mInterPlaceID);
    ReloadInterAd();
    MuteAll(false);
    // The member is emptied before the answer. If the callback asks for another interstitial, the
    // callback stored by that new call is then not wiped by this one.
    const AdsCallback callback = std::exchange(mInterstitialAdCallback, nullptr);
    Answer(callback, false);
}

bool DirectAdsManager::IsInterAdReady() {
    // The order matters: the pointer is tested before it is used, and the pacing rule is asked
    // only when an ad can be shown.
    return interstitial && interstitial->CanShowAd() && CanShowFull();
}

void DirectAdsManager::ShowAdsInterstitial(AdsCallback callback, Location interPlaceID,
                                           const Params& addingTracking) {
    // These are stored before the readiness check, since both the refusal below and
    // OnInterDisplayFailed take the callback from the member.
    mInterstitialAdCallback = std::move(callback);
    mInterPlaceID = interPlaceID;
    interDictTracking = addingTracking;
    TrackDirect("InterstitialAd", "AdRequest", interPlaceID);
    if (!IsInterAdReady()) {
        const AdsCallback pending = std::exchange(mInterstitialAdCallback, nullptr);
        Answer(pending, false);
        ReloadInterAd();
        return;
    }
    // The closure holds its own pointer to the ad that passed the check, so the object stays
    // allocated if ShowLoading runs it later and the member has changed by then.
    auto show = [ad = interstitial] { ad->Show(); };
    if (API::IsInstanceValid()) {
        API::Instance()->ShowLoading(show);
    } else {
        show();
    }
}

// --- Rewarded video ---

void DirectAdsManager::LoadRewardAd() {
    if (rewardVideoIDs.empty()) {
        return;
    }
    DirectRewardedAd::Load(
        IdAt(rewardVideoIDs, currentRewardIndexID),
        OnMain(this, [](DirectAdsManager& self, std::shared_ptr<DirectRewardedAd> ad,
                        std::optional<AdError> error) { self.OnRewardLoaded(ad, error); }));
}

void DirectAdsManager::OnRewardLoaded(std::shared_ptr<DirectRewardedAd> ad,
                                      std::optional<AdError> error) {
    if (!ad) {
        Engine::Log::Info("DirectAdsManager: rewarded video {} failed to load: {}",
                          IdAt(rewardVideoIDs, currentRewardIndexID),
                          error ? error->message : std::string("no ad"));
        TrackDirect("RewardVideoAd", "AdLoadFailed", mRewardPlaceID);
        FreshLoadReward();
        return;
    }
    if (rewardedAd) {
        rewardedAd->Destroy();
    }
    rewardedAd = ad;
    ad->opened += OnMain(this, [](DirectAdsManager& self) { self.RewardAdImpressionEvent(); });
    ad->failedToShow +=
        OnMain(this, [](DirectAdsManager& self, AdError) { self.RewardAdShowFailedEvent(); });
    ad->closed += OnMain(this, [](DirectAdsManager& self) { self.RewardAdCloseEvent(); });
    ad->paid += OnMain(this, [](DirectAdsManager& self, AdValue value) {
        if (self.halvekSettings) {
            AdRevenue::ReportDirect(AdRevenue::DirectFormat::rewardads, value,
                                    *self.halvekSettings);
        }
    });
    // The rewarded cascade has its own index and attempt count, so a success here leaves the
    // interstitial back-off as it is.
    currentRewardIndexID = 0;
    retryAttempt2 = 0;
}

void DirectAdsManager::FreshLoadReward() {
    StopRoutine("ReloadReward");
    const double delay =
        NextLoadDelay(currentRewardIndexID, retryAttempt2, rewardVideoIDs, kRewardMaxExponent);
    StartRoutine(LoadAfter(delay, false), "ReloadReward");
}

bool DirectAdsManager::IsRewardAdReady() {
    return rewardedAd && rewardedAd->CanShowAd();
}

void DirectAdsManager::ShowAdsReward(AdsCallback callback, Location location,
                                     const Params& addingTracking) {
    // This comes before the next lines overwrite mHaveRewarded and the callback, so it still sees
    // the values of the previous show.
    AnswerClosedReward();
    mHaveRewarded = false;
    mRewardedAdCallback = std::move(callback);
    mRewardPlaceID = location;
    rewardDictTracking = addingTracking;
    if (!IsRewardAdReady()) {
        // Without ids a delayed load would only return at once, so none is scheduled; the player's
        // toast and the false answer follow either way.
        if (!rewardVideoIDs.empty()) {
            FreshLoadReward();
        }
        EventDispatcher::PostEvent(EventID::ShowToast, this, std::string(kVideoUnavailableText));
        const AdsCallback pending = std::exchange(mRewardedAdCallback, nullptr);
        Answer(pending, false);
        return;
    }
    // `earned` is made here, on the main thread, as OnMain requires. The network's reward callback
    // merely triggers it, and the reward's contents are ignored.
    auto show = [ad = rewardedAd, earned = OnMain(this, [](DirectAdsManager& self) {
                                      self.RewardAdRewardedEvent();
                                  })] {
        ad->Show([earned](const Engine::AdSdk::Reward&) { earned(); });
    };
    if (API::IsInstanceValid()) {
        API::Instance()->ShowLoading(show);
    } else {
        show();
    }
}

// --- Banner ---

void DirectAdsManager::ShowAdsBanner(BannerPosition position, Location bannerPlaceID,
                                     const Params& addingTracking) {
    // CreateBanner takes its place from mBannerPosition rather than from an argument, so the base
    // call comes first.
    AdsManager::ShowAdsBanner(position, bannerPlaceID, addingTracking);
    CreateBanner();
}

// Each call builds a new view, and an existing one is destroyed first so that two banners are
// never held. Only the first banner id is used; there is no cascade as for the full-screen ads.
void DirectAdsManager::CreateBanner() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView = nullptr;
    }
    if (bannerIDs.empty()) {
        Engine::Log::Error("DirectAdsManager: no banner ids in the settings");
        return;
    }
    // The view is made for top or bottom only: TopLeft and TopRight, like Center, end up at the
    // bottom.
    const auto place = mBannerPosition == BannerPosition::Top ? Engine::AdSdk::AdPosition::Top
                                                              : Engine::AdSdk::AdPosition::Bottom;
    bannerView = DirectBannerView::Create(bannerIDs.front(), Engine::Screen::width(), place);
    bannerView->loaded += OnMain(this, [](DirectAdsManager& self) {
        // The shared flag is set before the event goes out, so a listener that reads it already
        // finds true.
        API::IsBannerShowing = true;
        EventDispatcher::PostEvent(EventID::BannerShowing, &self, true);
        self.isShowingBanner = true;
    });
    bannerView->loadFailed += OnMain(this, [](DirectAdsManager& self, AdError) {
        self.CreateBanner();
        self.TrackDirect("BannerAd", "AdLoadFailed", self.mBannerPlaceID);
    });
    bannerView->closed +=
        OnMain(this, [](DirectAdsManager& self) { self.isShowingBanner = false; });
    bannerView->paid += OnMain(this, [](DirectAdsManager& self, AdValue value) {
        if (self.halvekSettings) {
            AdRevenue::ReportDirect(AdRevenue::DirectFormat::banner, value, *self.halvekSettings);
        }
    });
    // Loading starts after the handlers are attached, so that no result can arrive unheard.
    bannerView->LoadAd();
}

void DirectAdsManager::HideAdsBanner() {
    API::IsBannerShowing = false;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, false);
    if (bannerView) {
        // The view is only hidden and stays in the member; the next ShowAdsBanner destroys it and
        // builds another.
        bannerView->Hide();
    }
    isShowingBanner = false;
}
