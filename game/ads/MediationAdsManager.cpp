/*
 * Connects the game's banner, medium rectangle, interstitial and rewarded video calls to the
 * mediation platform. Init sets the key and starts the platform; its ready event leads to
 * OnSdkInitialized, which subscribes to each format that has a unit id and sets it up. From then
 * on, platform events are filtered by unit id and passed to the handlers inherited from
 * AdsManager, while OnPaid reports revenue. Calls that create or load ads do nothing until
 * initialized_ is set, but a banner asked for earlier is remembered in API::IsBannerShowing.
 * Subscriptions made through On are removed again in OnDestroy.
 */
#include "game/ads/MediationAdsManager.h"

#include <utility>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "game/ads/API.h"
#include "game/ads/AdRevenue.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/analytics/TrackingManager.h"
#include "game/core/EventDispatcher.h"

using Engine::AdSdk::AdInfo;
using Engine::AdSdk::AdViewPosition;
using Engine::AdSdk::ErrorInfo;
using Engine::AdSdk::MediationPlatform;
using Engine::AdSdk::MediationReward;
using Halvek::EventDispatcher;
using Halvek::EventID;
using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::AdsType;
using Halvek::Analytics::AnalyticID::MonetizationState;

namespace {

// Texts: keys of the string tables.
constexpr const char* kVideoUnavailableText = "toast.video_unavailable_mediation";

constexpr std::uint32_t kBannerBackground = 0x000000FFu;  // black

// The result is null when there is no tracking manager, so callers test the pointer and simply
// skip the tracking.
TrackingManager* Tracking() {
    return TrackingManager::IsInstanceValid() ? TrackingManager::Instance() : nullptr;
}

}  // namespace

// Adds a listener and stores the closure that removes the same listener again. The handler runs
// only while the adapter is alive, and it gets the adapter as its first argument instead of
// capturing it. The removal closure keeps a reference to the event, so the event must still exist
// when OnDestroy runs.
template <class... A, class F>
void MediationAdsManager::On(Engine::Event<A...>& event, F handler) {
    typename Engine::Event<A...>::Listener listener(
        [self = Engine::Ref<MediationAdsManager>(this), handler](A... args) {
            if (MediationAdsManager* adapter = self.Get()) {
                handler(*adapter, args...);
            }
        });
    event.Add(listener);
    unsubscribe_.push_back([&event, listener] { event.Remove(listener); });
}

AdViewPosition MediationAdsManager::MapPosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return AdViewPosition::TopCenter;
        case BannerPosition::TopLeft:
            return AdViewPosition::TopLeft;
        case BannerPosition::TopRight:
            return AdViewPosition::TopRight;
        case BannerPosition::BottomLeft:
            return AdViewPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return AdViewPosition::BottomRight;
        // Center has no case of its own in the mapping and shares the bottom centre with Bottom. A
        // value outside the enum would also leave the switch and end there.
        case BannerPosition::Bottom:
        case BannerPosition::Center:
            break;
    }
    return AdViewPosition::BottomCenter;
}

void MediationAdsManager::Debug(const std::string& line) const {
    if (showLog) {
        API::ApiDebug(line);
    }
}

void MediationAdsManager::OnDestroy() {
    // Listeners left behind would do nothing once the adapter is gone, but the platform's events
    // would go on holding and calling them.
    for (const auto& remove : unsubscribe_) {
        remove();
    }
    unsubscribe_.clear();
}

// --- Start-up ---

void MediationAdsManager::Init() {
    // Settings that are already set are kept. When some are found, they overwrite all five values
    // below, even with empty strings; without any, the members keep what they held.
    if (!halvekSettings && API::IsInstanceValid()) {
        halvekSettings = API::Instance()->GetHalvekSettings();
    }
    if (halvekSettings) {
        sdkKey = halvekSettings->mediationASdkKey;
        bannerID = halvekSettings->mediationABannerID;
        interstitialID = halvekSettings->mediationAInterstitialID;
        rewardVideoID = halvekSettings->mediationARewardVideoID;
        mrecAdUnitId = halvekSettings->mediationAMRECsID;
    }
    // Without a key initialized_ stays false, so the banner, rectangle and load methods go on
    // returning early.
    if (sdkKey.empty()) {
        Engine::Log::Error(
            "MediationAdsManager: the SDK key is empty; the platform is not started");
        return;
    }
    // The subscription comes before InitializeSdk, so the ready event cannot be missed however
    // soon it is raised.
    On(MediationPlatform::sdkInitialized(),
       [](MediationAdsManager& self) { self.OnSdkInitialized(); });
    MediationPlatform::SetSdkKey(sdkKey);
    MediationPlatform::InitializeSdk();
}

void MediationAdsManager::OnSdkInitialized() {
    // The platform may raise its event more than once, but this setup must run a single time: a
    // second round of subscriptions would handle each event twice and, for example, report the
    // same revenue twice.
    if (initialized_) {
        return;
    }
    // This has to be set before the loads below, because LoadBannerAd, LoadInterstitial and
    // LoadRewardAd return at once while it is false.
    initialized_ = true;
    Debug("Mediation SDK initialised");
    // Each format is judged on its own: an empty id leaves that format out and the others still
    // start.
    if (bannerID.empty()) {
        Engine::Log::Error("bannerID is empty! Nedd to add your bannerID ");
    } else {
        SubscribeBanner();
        LoadBannerAd();
        if (API::IsBannerShowing) {  // asked for before the platform was ready
            MediationPlatform::ShowBanner(bannerID);
        }
    }
    if (interstitialID.empty()) {
        Engine::Log::Error("interstitialID is empty! Nedd to add your interstitialID ");
    } else {
        // The unit id and the handlers are passed as pointers to members, so one routine can wire
        // both full-screen formats. No `rewarded` handler is named here, so the reward event is
        // not subscribed for interstitials.
        SubscribeFullScreen(MediationPlatform::interstitialEvents(),
                            &MediationAdsManager::interstitialID,
                            {.format = "Interstitial",
                             .loaded = &AdsManager::InterAdLoadedEvent,
                             .loadFailed = &AdsManager::InterAdLoadFailEvent,
                             .displayFailed = &AdsManager::InterAdShowFailEvent,
                             .displayed = &AdsManager::InterAdImpressionEvent,
                             .hidden = &AdsManager::InterAdCloseEvent,
                             .clicked = &AdsManager::InterAdClickEvent});
        LoadInterstitial();
    }
    if (rewardVideoID.empty()) {
        Engine::Log::Error("rewardVideoID is empty! Nedd to add your interstitialID ");
    } else {
        SubscribeFullScreen(MediationPlatform::rewardedEvents(),
                            &MediationAdsManager::rewardVideoID,
                            {.format = "Rewarded video",
                             .loaded = &AdsManager::RewardAdLoadedEvent,
                             .loadFailed = &AdsManager::RewardAdLoadFailedEvent,
                             .displayFailed = &AdsManager::RewardAdShowFailedEvent,
                             .displayed = &AdsManager::RewardAdImpressionEvent,
                             .hidden = &AdsManager::RewardAdCloseEvent,
                             .clicked = &AdsManager::RewardAdClickedEvent,
                             .rewarded = &AdsManager::RewardAdRewardedEvent});
        LoadRewardAd();
    }
    SetUpMRec();
    if (showMediationDebugger) {
        MediationPlatform::ShowMediationDebugger();
    }
}

// All four formats report their revenue through here. Without settings the report is dropped,
// since AdRevenue needs them.
void MediationAdsManager::OnPaid(const AdInfo& info) {
    if (halvekSettings) {
        AdRevenue::ReportMediation(info, *halvekSettings);
    }
}

void MediationAdsManager::SubscribeBanner() {
    auto& events = MediationPlatform::bannerEvents();
    // The event carries the unit id it belongs to, and loads of other units are ignored. A
    // finished load also switches auto-refresh on, which is how it resumes after UpdateBanner has
    // stopped it.
    On(events.loaded, [](MediationAdsManager& self, const std::string& unit, const AdInfo&) {
        if (unit != self.bannerID) {
            return;
        }
        self.isShowingBanner = true;
        self.BannerAdLoadedEvent();
        self.isAutoRefreshBanner = true;
        MediationPlatform::StartBannerAutoRefresh(self.bannerID);
    });
    On(events.loadFailed, [](MediationAdsManager& self, const std::string& unit, const ErrorInfo&) {
        if (unit == self.bannerID) {
            self.BannerAdShowFailEvent();
        }
    });
    On(events.clicked, [](MediationAdsManager& self, const std::string& unit, const AdInfo&) {
        if (unit == self.bannerID) {
            self.BannerAdClickEvent();
        }
    });
    // The base handler runs while isShowingBanner still has its old value; the flag is cleared
    // afterwards.
    On(events.collapsed, [](MediationAdsManager& self, const std::string& unit, const AdInfo&) {
        if (unit == self.bannerID) {
            self.BannerAdCloseEvent();
            self.isShowingBanner = false;
        }
    });
    On(events.revenuePaid,
       [](MediationAdsManager& self, const std::string& unit, const AdInfo& info) {
           if (unit == self.bannerID) {
               self.OnPaid(info);
           }
       });
}

// Wires one full-screen format to its base-class handlers. `unit` names the member that holds the
// unit id, and the id is read when an event arrives, not when the subscription is made.
void MediationAdsManager::SubscribeFullScreen(Engine::AdSdk::FullScreenEvents& events,
                                              std::string MediationAdsManager::*unit,
                                              const FullScreenHandlers& handlers) {
    auto mine = [unit](MediationAdsManager& self, const std::string& id) {
        return id == self.*unit;
    };
    // Builds a listener for handlers that need no event data: it accepts whatever follows the unit
    // id, ignores it, and calls the handler if the id matches.
    auto call = [mine](void (AdsManager::*handler)()) {
        return [mine, handler](MediationAdsManager& self, const std::string& id, auto&&...) {
            if (mine(self, id)) {
                (self.*handler)();
            }
        };
    };
    On(events.loaded, call(handlers.loaded));
    // This listener is written out because `call` would discard the error, whose message goes to
    // the debug log.
    On(events.loadFailed,
       [mine, handlers](MediationAdsManager& self, const std::string& id, const ErrorInfo& error) {
           if (mine(self, id)) {
               self.Debug(std::string(handlers.format) + " failed to load: " + error.message);
               (self.*handlers.loadFailed)();
           }
       });
    On(events.displayFailed, call(handlers.displayFailed));
    On(events.displayed, call(handlers.displayed));
    On(events.hidden, call(handlers.hidden));
    On(events.clicked, call(handlers.clicked));
    if (handlers.rewarded) {
        On(events.receivedReward, call(handlers.rewarded));
    }
    On(events.revenuePaid,
       [mine](MediationAdsManager& self, const std::string& id, const AdInfo& info) {
           if (mine(self, id)) {
               self.OnPaid(info);
           }
       });
}

// There is no check of initialized_ here, as OnSdkInitialized is the caller and has set it by
// then. An empty id leaves the rectangle out without an error.
void MediationAdsManager::SetUpMRec() {
    if (mrecAdUnitId.empty()) {
        return;
    }
    auto& events = MediationPlatform::mrecEvents();
    On(events.loaded, [](MediationAdsManager& self, const std::string& unit, const AdInfo&) {
        if (unit == self.mrecAdUnitId) {
            MediationPlatform::StartMRecAutoRefresh(self.mrecAdUnitId);
        }
    });
    // A click replaces the ad: refreshing stops, a new ad is requested, and the loaded handler
    // above starts refreshing again when it arrives.
    On(events.clicked, [](MediationAdsManager& self, const std::string& unit, const AdInfo&) {
        if (unit == self.mrecAdUnitId) {
            MediationPlatform::StopMRecAutoRefresh(self.mrecAdUnitId);
            MediationPlatform::LoadMRec(self.mrecAdUnitId);
        }
    });
    On(events.revenuePaid,
       [](MediationAdsManager& self, const std::string& unit, const AdInfo& info) {
           if (unit == self.mrecAdUnitId) {
               self.OnPaid(info);
           }
       });
    // The handlers are in place before the rectangle is created. Its place is the bottom centre,
    // which is why ShowMRECs moves the banner to the top.
    MediationPlatform::CreateMRec(mrecAdUnitId, AdViewPosition::BottomCenter);
}

// --- Banner and medium rectangle ---

void MediationAdsManager::LoadBannerAd() {
    if (bannerID.empty() || !initialized_) {
        return;
    }
    // The banner is created at the position held in mBannerPosition, so a position stored before
    // the platform was ready is still used.
    MediationPlatform::CreateBanner(bannerID, MapPosition(mBannerPosition));
    MediationPlatform::SetBannerBackgroundColor(bannerID, kBannerBackground);
}

void MediationAdsManager::UpdateBanner() {
    if (bannerID.empty() || !initialized_) {
        return;
    }
    // Auto-refresh stops before the manual load. The banner's loaded handler turns it on again, so
    // after a failed load it stays off until a later load succeeds.
    isAutoRefreshBanner = false;
    MediationPlatform::StopBannerAutoRefresh(bannerID);
    MediationPlatform::LoadBanner(bannerID);
}

void MediationAdsManager::ShowAdsBanner(BannerPosition position, Location bannerPlaceID,
                                        const Params& addingTracking) {
    AdsManager::ShowAdsBanner(position, bannerPlaceID, addingTracking);
    // The flag is set even when the method returns just below. OnSdkInitialized reads it and shows
    // the banner that could not be shown yet.
    API::IsBannerShowing = true;
    if (bannerID.empty() || !initialized_) {
        return;
    }
    // The banner was created once at start-up, possibly for another place, so it is moved before
    // it is shown.
    MediationPlatform::UpdateBannerPosition(bannerID, MapPosition(position));
    MediationPlatform::ShowBanner(bannerID);
}

void MediationAdsManager::HideAdsBanner() {
    // Clearing the flag also withdraws a request made before the platform was ready:
    // OnSdkInitialized then creates the banner without showing it.
    API::IsBannerShowing = false;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, false);
    if (!bannerID.empty() && initialized_) {
        MediationPlatform::HideBanner(bannerID);
    }
    // CanvasDetechBanner is told only if a banner had loaded and not collapsed since; the event
    // above goes out in either case.
    if (isShowingBanner) {
        CanvasDetechBanner::isShowBanner = false;
        isShowingBanner = false;
    }
}

void MediationAdsManager::ShowMRECs() {
    if (mrecAdUnitId.empty() || !initialized_) {
        return;
    }
    // The banner makes room at the top before the rectangle appears at the bottom. The stored
    // position changes too, so that it agrees with the screen.
    mBannerPosition = BannerPosition::Top;
    if (!bannerID.empty()) {
        MediationPlatform::UpdateBannerPosition(bannerID, AdViewPosition::TopCenter);
    }
    MediationPlatform::ShowMRec(mrecAdUnitId);
}

void MediationAdsManager::HideMRECs() {
    if (mrecAdUnitId.empty() || !initialized_) {
        return;
    }
    // In reverse order to ShowMRECs, the rectangle goes first and the banner then takes the
    // bottom. It goes there whatever its place was before: a banner once at TopLeft comes back at
    // BottomCenter.
    MediationPlatform::HideMRec(mrecAdUnitId);
    mBannerPosition = BannerPosition::Bottom;
    if (!bannerID.empty()) {
        MediationPlatform::UpdateBannerPosition(bannerID, AdViewPosition::BottomCenter);
    }
}

// --- Interstitial ---

bool MediationAdsManager::IsInterAdReady() {
    // Pacing is checked first, and a refusal here sends no tracking event. Once pacing allows an
    // ad, asking is not free of side effects: each call passes Inter_Ready or Inter_Failed to the
    // tracking.
    if (!CanShowFull()) {
        return false;
    }
    const bool ready =
        !interstitialID.empty() && MediationPlatform::IsInterstitialReady(interstitialID);
    if (TrackingManager* tracking = Tracking()) {
        tracking->TrackLimitedEvent(ready ? "Inter_Ready" : "Inter_Failed");
    }
    return ready;
}

void MediationAdsManager::LoadInterstitial() {
    // An interstitial that is already waiting makes a new request pointless, so neither the
    // request nor its tracking event is sent.
    if (interstitialID.empty() || !initialized_ ||
        MediationPlatform::IsInterstitialReady(interstitialID)) {
        return;
    }
    if (TrackingManager* tracking = Tracking()) {
        tracking->TrackAds(AdsType::interstitial, MonetizationState::request, mInterPlaceID);
    }
    MediationPlatform::LoadInterstitial(interstitialID);
}

void MediationAdsManager::ShowAdsInterstitial(AdsCallback callback, Location interPlaceID,
                                              const Params& addingTracking) {
    // Callback, parameters and placement are stored before the check, since the later steps, among
    // them LoadInterstitial's tracking, read the members.
    mInterstitialAdCallback = std::move(callback);
    interDictTracking = addingTracking;
    mInterPlaceID = interPlaceID;
    if (TrackingManager* tracking = Tracking()) {
        tracking->TrackAds(AdsType::interstitial, MonetizationState::show_request, interPlaceID,
                           addingTracking);
    }
    if (!IsInterAdReady()) {
        Answer(mInterstitialAdCallback, false);
        // If only the pacing refused, the waiting ad is still ready and LoadInterstitial does
        // nothing; a request goes out only when an ad is missing.
        LoadInterstitial();
        return;
    }
    // The closure holds a checked reference instead of `this`, as ShowLoading may run it after the
    // adapter is gone; then nothing is shown. Unit id and placement are read at that moment.
    auto show = [self = Engine::Ref<MediationAdsManager>(this)] {
        MediationAdsManager* adapter = self.Get();
        if (!adapter) {
            return;
        }
        OnAppOpenClockReset.Invoke();
        if (TrackingManager* tracking = Tracking()) {
            tracking->ShowAdsEvent(2);
        }
        MediationPlatform::ShowInterstitial(adapter->interstitialID,
                                            ToString(adapter->mInterPlaceID));
        // The next interstitial is requested right after the show call, unless the platform still
        // reports one as ready.
        adapter->LoadInterstitial();
    };
    if (API::IsInstanceValid()) {
        API::Instance()->ShowLoading(show);
    } else {
        show();
    }
}

// --- Rewarded video ---

bool MediationAdsManager::IsRewardAdReady() {
    // Unlike interstitials, rewarded videos are not subject to pacing, and asking sends no
    // tracking event.
    return !rewardVideoID.empty() && MediationPlatform::IsRewardedAdReady(rewardVideoID);
}

void MediationAdsManager::LoadRewardAd() {
    if (rewardVideoID.empty() || !initialized_) {
        return;
    }
    MediationPlatform::LoadRewardedAd(rewardVideoID);
}

void MediationAdsManager::ShowAdsReward(AdsCallback callback, Location location,
                                        const Params& addingTracking) {
    // This has to come before mHaveRewarded and the callback are overwritten below, so that it
    // works on the values of the previous show.
    AnswerClosedReward();
    mHaveRewarded = false;
    mRewardedAdCallback = std::move(callback);
    rewardDictTracking = addingTracking;
    mRewardPlaceID = location;
    if (TrackingManager* tracking = Tracking()) {
        tracking->TrackAds(AdsType::rewarded, MonetizationState::show_request, location,
                           addingTracking);
    }
    if (!IsRewardAdReady()) {
        // The player is told by a toast and the caller by a false answer; the show closure is not
        // built at all.
        EventDispatcher::PostEvent(EventID::ShowToast, this, std::string(kVideoUnavailableText));
        Answer(mRewardedAdCallback, false);
        return;
    }
    // As with the interstitial, an adapter that is gone by the time this runs shows nothing, and
    // the unit id is read only then.
    auto show = [self = Engine::Ref<MediationAdsManager>(this)] {
        MediationAdsManager* adapter = self.Get();
        if (!adapter) {
            return;
        }
        OnAppOpenClockReset.Invoke();
        if (TrackingManager* tracking = Tracking()) {
            tracking->ShowAdsEvent(3);
        }
        MediationPlatform::ShowRewardedAd(adapter->rewardVideoID,
                                          ToString(adapter->mRewardPlaceID));
    };
    if (API::IsInstanceValid()) {
        API::Instance()->ShowLoading(show);
    } else {
        show();
    }
}
