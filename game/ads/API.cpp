/*
 * Serves requests for ads, the loading overlay, push messages and the store review from one
 * component. At start it waits for the remote configuration, then initialises the two optional ad
 * adapters and subscribes to push messages, while the first banner runs on its own timer. IsEditor
 * picks the path of an ad request: to ShowAdsFake, which spawns or reuses an AdsFake, or to an
 * adapter. Full-screen simulated ads pass through ShowLoading first, so they appear after the
 * overlay has flashed. Rewarded results of both paths meet in CallbackRewardVideo.
 */
#include "game/ads/API.h"
#include "game/Canvas/LocalizedText.h"

#include "engine/AdSdk/AdSimulation.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Packages.h"
#include "engine/Platform/Reachability.h"
#include "engine/Platform/StoreReview.h"
#include "engine/UI/Text.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"

using Halvek::EventDispatcher;
using Halvek::EventID;
using Halvek::Analytics::AnalyticID::AdsType;
using Halvek::Analytics::AnalyticID::LocationTracking;
using Halvek::RemoteService::RemoteConfigManager;

namespace {

// Texts: keys of the string tables.
constexpr const char* kSuccessRewardText = "toast.success_reward";
// The simulated ads' titles.
constexpr const char* kBannerTitle = "ads.banner";
constexpr const char* kInterstitialTitle = "ads.interstitial";
constexpr const char* kRewardedTitle = "ads.rewarded";
constexpr const char* kAppOpenTitle = "ads.app_open";

constexpr double kBannerDelaySeconds = 1.0;  // real time after start
constexpr int kTargetFrameRate = 60;

}  // namespace

void API::ApiDebug(std::string_view content) {
    Engine::Log::Info("Tag Halvek log {}", content);
}

bool API::IsEditor() {
    return Engine::Application::isEditor() &&
           Engine::AdSdk::AdSimulation::adsMode() == Engine::AdSdk::AdsMode::Simulated;
}

// Without a GameData instance this reads as false, so a caller that must tell "not recorded" from
// "no data" has to test the instance itself, as Start does.
bool API::FirstOpen() {
    return GameData::IsInstanceValid() && GameData::Instance()->FirstOpen();
}

void API::SetFirstOpen(bool value) {
    if (GameData::IsInstanceValid()) {
        GameData::Instance()->SetFirstOpen(value);
    }
}

std::shared_ptr<const HalvekSettings> API::GetHalvekSettings() {
    if (!halvekSettings) {
        halvekSettings =
            Engine::Resources::Load<const HalvekSettings>(HalvekSettings::kResourcePath);
        // A failed load is replaced by default settings, which are then cached: callers get a
        // non-null pointer and the error is logged once.
        if (!halvekSettings) {
            Engine::Log::Error("API: no settings asset at '{}'; ads run without ids",
                               HalvekSettings::kResourcePath);
            halvekSettings = std::make_shared<const HalvekSettings>();
        }
    }
    return halvekSettings;
}

void API::Awake() {
    SingletonComponent::Awake();
    // A second instance must stop here, because the two flags below are static and resetting them
    // would wipe the state of the live facade.
    if (Instance() != this) {
        return;
    }
    IsBannerShowing = false;
    isFirstOpenTime = false;
    GetHalvekSettings();
}

void API::Start() {
    Engine::Time::SetTargetFrameRate(kTargetFrameRate);
    ActiveLoading(false, kLoadingCaption);
    // The ads initialise once the remote records are read (WaitForRemoteData), so the server's
    // UseGDPR decides whether they wait for the consent popup.
    StartRoutine(WaitForRemoteData(), "WaitForRemoteData");
    // This routine does not wait for the remote data, so the banner request may come before or
    // after InitAds.
    StartRoutine(ShowBannerLater(), "ShowBannerLater");
    // A stored value of true means that a launch has already been recorded. The stored flag is set
    // here at once, so only isFirstOpenTime still tells the rest of this process that it is the
    // first launch.
    if (GameData::IsInstanceValid() && !FirstOpen()) {
        SetFirstOpen(true);
        isFirstOpenTime = true;
    }
}

void API::OnDestroy() {
    // There is nothing to undo before InitPushConfig has run, and at shutdown the world that owns
    // the messaging system may already be gone.
    if (!pushSubscribed_ || !Engine::World::HasCurrent()) {
        return;
    }
    if (auto* messaging = Engine::World::Current().GetSystem<Engine::Cloud::Messaging>()) {
        // The listeners are removed by the same object and method pairs that InitPushConfig bound;
        // a change there must be repeated here, or messaging keeps a binding to a destroyed
        // object.
        messaging->RemoveTokenReceivedListener(
            Engine::Cloud::Messaging::TokenListener::Bind(this, &API::OnTokenReceived));
        messaging->messageReceived.Remove(
            Engine::Callback<void(const Engine::Cloud::Message&)>::Bind(this,
                                                                        &API::OnMessageReceived));
    }
}

Engine::Routine API::WaitForRemoteData() {
    // InitAds reads the UseGDPR flag, so it must not run before the remote records are complete.
    co_await Engine::WaitUntil([] { return RemoteConfigManager::IsGetDataCompleted(); });
    InitAds();
    InitPushConfig();
    if (RemoteConfigManager::IsInstanceValid()) {
        // The log switch comes last, so the messages of InitAds above are still written under the
        // previous setting.
        Engine::Log::SetEnabled(RemoteConfigManager::Instance()->GetApiInfor()->IsEnableDebug);
    }
}

void API::InitPushConfig() {
    Engine::Cloud::Messaging& messaging = Engine::Cloud::Messaging::Instance();
    messaging.AddTokenReceivedListener(
        Engine::Cloud::Messaging::TokenListener::Bind(this, &API::OnTokenReceived));
    messaging.messageReceived.Add(
        Engine::Callback<void(const Engine::Cloud::Message&)>::Bind(this, &API::OnMessageReceived));
    pushSubscribed_ = true;
}

void API::OnTokenReceived(const std::string& token) {
    PushToken = token;
    EventOnTokenReceived.Invoke(token);
}

void API::OnMessageReceived(const Engine::Cloud::Message& message) {
    EventOnMessageReceived.Invoke(message);
}

void API::InitAds() {
    // Keeps the adapters from being initialised twice. The consent exit below leaves finishSetData
    // false, so a later call can still initialise them.
    if (finishSetData) {
        return;
    }
    const bool useGdpr = CanShowGDPR();
    // Missing player data counts as consent not shown. With UseGDPR on, the ads then wait; with it
    // off, this value has no effect.
    const bool consentShown = GameData::IsInstanceValid() && GameData::Instance()->GDPRShowed();
    if (useGdpr && !consentShown) {
        ApiDebug("Ads wait for the consent popup: not initialised in this run");
        return;
    }
    ApiDebug("Ads initialised");
    if (AdsManager* main = adsManager.Get()) {
        main->Init();
    }
    finishSetData = true;
    if (AdsManager* direct = directManager.Get()) {
        direct->Init();
    }
}

Engine::Routine API::ShowBannerLater() {
    co_await Engine::WaitRealtime(kBannerDelaySeconds);
    ShowBanner(BannerPosition::Bottom, LocationTracking::splash);
}

// --- Interstitials and rewarded videos ---

void API::ShowFull(AdsCallback onClosed, Location location, const Params& addingTracking) {
    AdsManager* main = adsManager.Get();
    if (IsEditor()) {
        // The simulated path asks the same CanShowFull as the real one, so pacing can be tried on
        // the desktop. A refusal on either path falls through to the answer of false at the end.
        if (main && main->CanShowFull()) {
            ShowAdsFake(AdsType::interstitial, std::move(onClosed));
            return;
        }
    } else if (main && main->CanShowFull()) {
        main->ShowAdsInterstitial(std::move(onClosed), location, addingTracking);
        return;
    }
    AdsManager::Answer(onClosed, false);
}

void API::ShowFullDirect(AdsCallback onClosed, Location location, const Params& addingTracking) {
    AdsManager* direct = directManager.Get();
    if (IsEditor()) {
        if (direct && direct->CanShowFull()) {
            ShowAdsFake(AdsType::interstitial, std::move(onClosed));
            return;
        }
    } else if (direct) {
        // Unlike ShowFull, there is no CanShowFull test on this path: the request and its callback
        // go straight to the adapter.
        direct->ShowAdsInterstitial(std::move(onClosed), location, addingTracking);
        return;
    }
    AdsManager::Answer(onClosed, false);
}

void API::ShowReward(AdsCallback onClosed, Location location, const Params& addingTracking) {
    // Each request keeps its own requester, so a later request never takes an earlier answer.
    if (IsEditor()) {
        ShowAdsFake(AdsType::rewarded, AdsCallback::WithTarget(this, [this, onClosed](bool) {
                        CallbackRewardVideo(onClosed, true);
                    }));
        return;
    }
    if (AdsManager* main = adsManager.Get()) {
        main->ShowAdsReward(
            AdsCallback::WithTarget(
                this, [this, onClosed](bool success) { CallbackRewardVideo(onClosed, success); }),
            location, addingTracking);
    }
}

// Common end of a rewarded video. The requester is answered before UpdateData is posted, so
// listeners that refresh on the event see whatever the requester has just changed. A failed video
// hides the overlay and answers false, without events or a toast.
void API::CallbackRewardVideo(const AdsCallback& onClosed, bool success) {
    ActiveLoading(false, loadingCaption_);
    if (!success) {
        AdsManager::Answer(onClosed, false);
        return;
    }
    AdsManager::Answer(onClosed, true);
    EventDispatcher::PostEvent(EventID::UpdateData, this);
    EventDispatcher::PostEvent(EventID::ShowToast, this, std::string(kSuccessRewardText));
    if (AdsManager* main = adsManager.Get()) {
        // Resets the interstitial time after an earned reward, so that the video counts in the
        // pacing of ShowFull.
        main->ResetTimeShowInterstitial();
    }
}

bool API::IsRewardLoaded() {
    // The connection is tested before the host, so the simulated path also reports no video when
    // offline.
    if (HasTurnOffInternet()) {
        return false;
    }
    if (IsEditor()) {
        return true;
    }
    AdsManager* main = adsManager.Get();
    return main && main->IsRewardAdReady();
}

// --- Banner and medium rectangle ---

void API::ShowBanner(BannerPosition position, Location location, const Params& addingTracking) {
    if (IsEditor()) {
        // Set before the BannerShowing event is posted below, so listeners of that event already
        // find the new value.
        CanvasDetechBanner::isShowBanner = true;
        ShowAdsFake(AdsType::banner, nullptr);
    } else if (AdsManager* main = adsManager.Get()) {
        main->ShowAdsBanner(position, location, addingTracking);
    } else {
        // With no adapter the flag and the event are both skipped, so listeners are not told of a
        // banner that nobody was asked to show.
        return;
    }
    // Records the request, not a delivered ad: it is set as soon as the adapter has been called.
    IsBannerShowing = true;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, true);
}

void API::HideBanner() {
    if (IsEditor()) {
        if (AdsFake* banner = bannerAdsFake.Get()) {
            // The banner is only deactivated and stays in its slot, where Spawn finds it and
            // activates it again on the next ShowBanner.
            banner->gameObject()->SetActive(false);
        }
        CanvasDetechBanner::isShowBanner = false;
    } else if (AdsManager* main = adsManager.Get()) {
        main->HideAdsBanner();
    } else {
        return;
    }
    IsBannerShowing = false;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, false);
}

void API::ShowMRECs() {
    if (AdsManager* main = adsManager.Get()) {
        main->ShowMRECs();
    }
}

void API::HideMrecs() {
    if (AdsManager* main = adsManager.Get()) {
        main->HideMRECs();
    }
}

// --- Simulated ads ---

Engine::Transform* API::AdsParent() const {
    Engine::Transform* own = transform();
    // Simulated ads go under the first child when there is one, and otherwise directly under the
    // facade.
    return own->childCount() > 0 ? own->GetChild(0) : own;
}

AdsFake* API::Spawn(Engine::Ref<AdsFake>& slot, const char* prefabName) {
    // At most one object is kept per slot. A reused one still holds the state of its last showing,
    // so the caller has to run Init on it again.
    if (AdsFake* existing = slot.Get()) {
        existing->gameObject()->SetActive(true);
        return existing;
    }
    const auto prefab = Engine::Resources::Load<Engine::Prefab>(prefabName);
    if (!prefab) {
        Engine::Log::Error("API: no simulated ad template '{}'", prefabName);
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(*prefab, AdsParent());
    AdsFake* fake = made->GetComponent<AdsFake>();
    if (!fake) {
        Engine::Log::Error("API: the template '{}' has no AdsFake", prefabName);
        return nullptr;
    }
    // The slot is filled only on success, so a failed attempt is tried again on the next request.
    slot = fake;
    return fake;
}

void API::ShowAdsFake(AdsType adsType, AdsCallback onClosed) {
    AdsManager* main = adsManager.Get();
    switch (adsType) {
        case AdsType::banner:
            if (AdsFake* banner = Spawn(bannerAdsFake, "BannerAdsFake")) {
                // A waiting time of 0 skips the countdown, and the banner gets no close callback.
                banner->Init(kBannerTitle, nullptr, 0);
            }
            return;
        case AdsType::interstitial:
            if (main) {
                // The time is reset when the simulated ad is requested, not when it closes; the
                // rewarded case does the same, while app-open ads leave it alone.
                main->ResetTimeShowInterstitial();
            }
            ShowFullScreenFake(kInterstitialTitle, fakeInterWaitingTime, std::move(onClosed));
            return;
        case AdsType::rewarded:
            if (main) {
                main->ResetTimeShowInterstitial();
            }
            ShowFullScreenFake(kRewardedTitle, fakeRewardWaitingTime, std::move(onClosed));
            return;
        case AdsType::app_open:
            ShowFullScreenFake(kAppOpenTitle, fakeAppOpenWaitingTime, std::move(onClosed));
            return;
        case AdsType::none:
            break;
    }
    AdsManager::Answer(onClosed, false);
}

void API::ShowFullScreenFake(std::string title, int waitingTime, AdsCallback onClosed) {
    // The lambda runs after the flash, when this call has long returned, so it owns its title and
    // callback. The test for an ad already showing belongs inside it: two requests made within the
    // same 0.1 s would both pass a test made here.
    ShowLoading([this, title = std::move(title), waitingTime, onClosed = std::move(onClosed)] {
        if (AdsFake* showing = fullScreenAdsFake.Get();
            showing && showing->gameObject()->activeSelf()) {
            return;  // one is up already: this request is not answered
        }
        AdsFake* fake = Spawn(fullScreenAdsFake, "FullScreenAdsFake");
        if (!fake) {
            AdsManager::Answer(onClosed, false);
            return;
        }
        fake->Init(title, onClosed, waitingTime);
    });
}

// --- Loading overlay ---

void API::ActiveLoading(bool active, std::string_view info) {
    // The state is kept apart from the overlay object, so loadingActive answers correctly even
    // when no overlay is wired.
    loadingShown_ = active;
    if (Engine::GameObject* overlay = loadingObj.Get()) {
        overlay->SetActive(active);
    }
    SetLoadingInfoText(info);
}

void API::SetLoadingInfoText(std::string_view info) {
    // The copy is made before the assignment because `info` may be a view of loadingCaption_
    // itself: callers that want to keep the caption pass exactly that.
    loadingCaption_ = std::string(info);
    if (Engine::UI::Text* text = loadingInfoText.Get()) {
        LocalizeIfKey(text, loadingCaption_);
    }
}

bool API::loadingActive() const {
    return loadingShown_;
}

void API::ShowLoading(std::function<void()> onClosed) {
    StartRoutine(FlashLoading(std::move(onClosed)), "ShowLoading");
}

// The callback is taken by value so that it lives in the routine across the wait; a reference
// would dangle once ShowLoading returns.
Engine::Routine API::FlashLoading(std::function<void()> onClosed) {
    ActiveLoading(true, kLoadingCaption);
    co_await Engine::WaitRealtime(kLoadingFlashSeconds);
    // The overlay is hidden before the callback runs, so a callback that shows it again is not
    // undone.
    ActiveLoading(false, loadingCaption_);
    if (onClosed) {
        onClosed();
    }
}

void API::DisableLoadingWithTime(float time) {
    // Stopping by name drops a pending hide: a call with 5 followed one second later by a call
    // with 2 hides the overlay 3 seconds after the first call.
    StopRoutine("DisableLoading");
    StartRoutine(DisableLoadingAfter(time), "DisableLoading");
}

Engine::Routine API::DisableLoadingAfter(float seconds) {
    // Game time stands still while a full-screen simulated ad holds the time scale at 0, which
    // delays the hide by as long.
    co_await Engine::Wait(seconds);
    ActiveLoading(false, loadingCaption_);
}

// --- Store and platform ---

void API::RequestReview() {
    if (!GameData::IsInstanceValid()) {
        return;
    }
    const GameData* data = GameData::Instance();
    if (data->Rated() || data->CurrentLevel() == 1) {
        return;
    }
    Engine::StoreReview::RequestReviewFlow([](Engine::ReviewFlow flow, std::string error) {
        if (!error.empty()) {
            ApiDebug("Review flow request failed: " + error);
            return;
        }
        Engine::StoreReview::LaunchReviewFlow(flow, [](std::string) {});
        // GameData is tested again because this callback may run after RequestReview has returned.
        // The player counts as rated once the dialog has been launched, whatever its outcome, so
        // later calls stop at the Rated test.
        if (GameData::IsInstanceValid()) {
            GameData::Instance()->SetRated(true);
        }
    });
}

bool API::IsAppInstalled(std::string_view bundleID) {
    return IsAndroid() && Engine::Packages::IsInstalled(bundleID);
}

bool API::HasTurnOffInternet() {
    return Engine::Reachability::internetReachability() ==
           Engine::NetworkReachability::NotReachable;
}

bool API::CanShowGDPR() {
    // Without a configuration manager the answer is false, and InitAds then does not wait for
    // consent.
    return RemoteConfigManager::IsInstanceValid() &&
           RemoteConfigManager::Instance()->GetApiInfor()->UseGDPR;
}
