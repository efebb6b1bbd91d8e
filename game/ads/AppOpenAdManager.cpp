/*
 * Runs the cycle of one app-open ad: load, show, close, load the next. LoadAd starts LoadRoutine,
 * whose result returns through OnLoaded; a failure moves on to the next id, a success fills
 * ads_open. ShowAdIfAvailable is reached from OnLoaded during the launch window and from
 * OnApplicationFocus afterwards. OnClosed and OnDisplayFailed both end a showing by clearing
 * isShowAdsOpen and ads_open before asking for a new ad. The network's events pass through
 * OnMainThread, so this state is touched on one thread.
 */
#include "game/ads/AppOpenAdManager.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Time.h"
#include "game/Canvas/CanvasServiceHooks.h"
#include "game/ads/API.h"
#include "game/ads/AdRevenue.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MainThreadHandoff.h"
#include "game/analytics/CohortDay.h"
#include "game/analytics/TrackingManager.h"

using Engine::AdSdk::AdError;
using Engine::AdSdk::AdValue;
using Engine::AdSdk::DirectAppOpenAd;
using Halvek::Analytics::CohortDay;
using Halvek::Analytics::TrackingManager;

const char* AppOpenAdManager::PlacementName(AppOpenPlacement placement) {
    // The result also serves as a prefix, as in "app_open_ads_loaded", so changing a string
    // changes the names of several events.
    return placement == AppOpenPlacement::app_open_resume ? "app_open_resume" : "app_open_ads";
}

int AppOpenAdManager::CurrentPlayDay() {
    return CohortDay::CurrentPlayDay();
}

int AppOpenAdManager::CurrentCohortDay() {
    return CohortDay::CurrentCohortDay();
}

void AppOpenAdManager::Track(const std::string& eventName) const {
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackEvent(eventName);
    }
}

void AppOpenAdManager::Awake() {
    SingletonComponent::Awake();
}

void AppOpenAdManager::Start() {
    // A duplicate instance stops here with subscribed_ still false, so its OnDestroy cannot clear
    // the hook that belongs to the live instance.
    if (Instance() != this) {
        return;
    }
    CohortDay::CountStart();
    halvekSettings =
        API::IsInstanceValid()
            ? API::Instance()->GetHalvekSettings()
            : Engine::Resources::Load<const HalvekSettings>(HalvekSettings::kResourcePath);
    // Default settings stand in when neither source delivers any. The pointer must not be null
    // from here on: the lines below and the paid handler dereference it without a check.
    if (!halvekSettings) {
        halvekSettings = std::make_shared<const HalvekSettings>();
    }
    // Only the first entry's ids are used; later entries are ignored here.
    if (!halvekSettings->directAppOpenIDs.empty()) {
        adsIds = halvekSettings->directAppOpenIDs.front().adsIds;
    }
    AdsManager::OnAppOpenClockReset.Add(
        Engine::Callback<void()>::Bind(this, &AppOpenAdManager::ResetTimeShowAds));
    // The hook is global and could outlive this object, so it holds a Ref and checks it instead of
    // capturing a bare pointer.
    CanvasServiceHooks::closeAppOpenLaunchWindow = [self = Engine::Ref<AppOpenAdManager>(this)] {
        if (AppOpenAdManager* manager = self.Get()) {
            manager->CloseLaunchWindow();
        }
    };
    subscribed_ = true;
    // The first load waits for the network's initialisation to finish. With DirectNetwork
    // mediation, Start neither initialises the network nor requests an ad.
    if (halvekSettings->mediationType != MediationType::DirectNetwork) {
        Engine::AdSdk::DirectNetwork::Initialize(
            OnMainThread(this, [](AppOpenAdManager& self) { self.LoadAd(); }));
    }
    StartRoutine(LaunchWindow(), "LaunchWindow");
}

void AppOpenAdManager::OnDestroy() {
    if (!subscribed_) {
        return;
    }
    // Bound to the same object and method as in Start, so that the removal matches the entry added
    // there.
    AdsManager::OnAppOpenClockReset.Remove(
        Engine::Callback<void()>::Bind(this, &AppOpenAdManager::ResetTimeShowAds));
    CanvasServiceHooks::closeAppOpenLaunchWindow = nullptr;
}

void AppOpenAdManager::OnApplicationFocus(bool hasFocus) {
    // Focus also returns after the ad itself closes; the guard time and isShowAdsOpen keep that
    // from bringing up another ad straight away.
    if (hasFocus) {
        ShowAdIfAvailable();
    }
}

Engine::Routine AppOpenAdManager::LaunchWindow() {
    co_await Engine::WaitRealtime(kLaunchWindowSeconds);
    if (!splAdsShowed) {
        Engine::Log::Info("AppOpenAdManager: splAdsShowed true on limit");
        splAdsShowed = true;
    }
}

void AppOpenAdManager::CloseLaunchWindow() {
    splAdsShowed = true;
}

void AppOpenAdManager::ResetTimeShowAds() {
    lastTimeAdShowed = Engine::Time::time();
}

bool AppOpenAdManager::IsAdAvailable() const {
    return ads_open != nullptr;
}

void AppOpenAdManager::LoadAd() {
    if (requestPending_ || IsAdAvailable()) {
        return;
    }
    // requestPending_ is still false while LoadRoutine sits in its start-over wait, so a second
    // LoadAd can get this far. Stopping the named routine keeps it to one load at a time.
    StopRoutine("LoadAppOpen");
    StartRoutine(LoadRoutine(), "LoadAppOpen");
}

Engine::Routine AppOpenAdManager::LoadRoutine() {
    const char* placement = PlacementName(appOpenPlacement);
    // With two ids, two failures take the index from 0 to 2; 2 >= 2 sets it back to 0 and the
    // first id is tried again after the wait. An empty list also enters here, since 0 >= 0, and
    // then ends at the error below.
    if (indexAdsOpen >= static_cast<int>(adsIds.size())) {
        Engine::Log::Info("AppOpenAdManager: No ads found for placement: {}", placement);
        indexAdsOpen = 0;
        co_await Engine::WaitRealtime(kStartOverSeconds);
        if (splAdsShowed) {
            co_await Engine::NextFrame();
        }
    }
    if (adsIds.empty()) {
        Engine::Log::Error("AppOpenAdManager: no app-open ids in the settings");
        co_return;
    }
    // Must follow the empty check: with no ids the upper bound would be -1, below the lower bound,
    // which std::clamp does not allow.
    indexAdsOpen = std::clamp(indexAdsOpen, 0, static_cast<int>(adsIds.size()) - 1);
    Engine::Log::Info("AppOpenAdManager: Requesting ad: {}", PlacementName(appOpenPlacement));
    requestPending_ = true;
    DirectAppOpenAd::Load(
        adsIds[static_cast<std::size_t>(indexAdsOpen)],
        OnMainThread(this, [](AppOpenAdManager& self, std::shared_ptr<DirectAppOpenAd> ad,
                              std::optional<AdError> error) {
            self.OnLoaded(std::move(ad), std::move(error));
        }));
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<DirectAppOpenAd> ad, std::optional<AdError> error) {
    // Cleared first, because LoadAd in the failure branch returns at once while a request is
    // marked pending.
    requestPending_ = false;
    const std::string placement = PlacementName(appOpenPlacement);
    if (!ad) {
        Track(placement + "_loadfailed");
        Engine::Log::Info("AppOpenAdManager: Failed to load the ad {}. (reason: {})", placement,
                          error ? error->message : std::string("no ad"));
        ++indexAdsOpen;
        LoadAd();
        return;
    }
    Engine::Log::Info("AppOpenAdManager: Load ads successfully - placement: {}", placement);
    ads_open = std::move(ad);
    indexAdsOpen = 0;
    // An ad that arrives inside the launch window is shown right away and closes the window. One
    // that arrives later stays in ads_open until the game regains focus.
    if (!splAdsShowed) {
        Track(placement + "_loaded");
        splAdsShowed = true;
        ShowAdIfAvailable();
    }
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> /*onAdClose*/) {
    // The clock starts at -10, so at game time 0 the difference is exactly 10 and the guard
    // already passes. After an ad event at 4 s, a call at 13.9 s is refused and one at 14 s goes
    // through.
    if (Engine::Time::time() - lastTimeAdShowed < kGuardSeconds || !IsAdAvailable() ||
        isShowAdsOpen) {
        return;
    }
    // Set before anything is shown, so a focus change in between cannot start a second ad. Each
    // path from here has to end in OnClosed or OnDisplayFailed, which clear it.
    isShowAdsOpen = true;
    if (API::IsEditor()) {
        // The development host shows its own simulated ad in place of the network's.
        if (API::IsInstanceValid()) {
            API::Instance()->ShowAdsFake(
                Halvek::Analytics::AnalyticID::AdsType::app_open,
                AdsCallback::WithTarget(this, [this](bool) { OnClosed(); }));
        } else {
            OnClosed();
        }
        return;
    }
    Track("AppOpen_Impression");
    const std::shared_ptr<DirectAppOpenAd> ad = ads_open;
    // The handlers are attached before Show so that no event of this ad is missed.
    ad->opened += OnMainThread(this, [](AppOpenAdManager& self) {
        self.SetUpGameForAds(true);
        if (TrackingManager::IsInstanceValid()) {
            TrackingManager::Instance()->ShowAdsEvent(1);
        }
    });
    ad->paid += OnMainThread(this, [](AppOpenAdManager& self, AdValue value) {
        AdRevenue::ReportDirect(AdRevenue::DirectFormat::appopen, value, *self.halvekSettings);
    });
    ad->closed += OnMainThread(this, [](AppOpenAdManager& self) { self.OnClosed(); });
    ad->failedToShow += OnMainThread(
        this, [](AppOpenAdManager& self, AdError error) { self.OnDisplayFailed(error); });
    const std::string placement = PlacementName(appOpenPlacement);
    Track(placement);
    const int day = CurrentCohortDay();
    // A cohort day of 3 adds an event such as "app_open_ads_d3"; days past the last reported one
    // send the plain placement event alone.
    if (day <= CohortDay::kLastReportedDay) {
        Track(placement + "_d" + std::to_string(day));
    }
    // The guard starts when the ad is requested to show. Game time stands still while the ad
    // covers the game, so even a long ad uses up hardly any of the 10 s.
    ResetTimeShowAds();
    ad->Show();
}

void AppOpenAdManager::SetUpGameForAds(bool adsShow) {
    if (adsShow) {
        timeScaleBeforAds = Engine::Time::timeScale();
        Engine::Time::SetTimeScale(0.0f);
        AdsManager::MuteAll(true);
    } else {
        Engine::Time::SetTimeScale(1.0f);
        AdsManager::MuteAll(false);
    }
}

void AppOpenAdManager::OnClosed() {
    isShowAdsOpen = false;
    SetUpGameForAds(false);
    // The shown ad is dropped before LoadAd, which does nothing while an ad is available.
    ads_open = nullptr;
    LoadAd();
    // The first closed ad switches the placement for the rest of the run. OnLoaded reads the
    // placement when a result arrives, so the ad requested just above is reported as
    // app_open_resume.
    if (appOpenPlacement == AppOpenPlacement::app_open_ads) {
        appOpenPlacement = AppOpenPlacement::app_open_resume;
    }
}

void AppOpenAdManager::OnDisplayFailed(const AdError& error) {
    isShowAdsOpen = false;
    SetUpGameForAds(false);
    Engine::Log::Info("AppOpenAdManager: Failed to present the ad (reason: {})", error.message);
    // The placement is left as it was, so a launch ad that failed to display is followed by
    // another app_open_ads one.
    ads_open = nullptr;
    LoadAd();
}
