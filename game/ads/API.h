#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Cloud/Messaging.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/ads/AdsFake.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/HalvekSettings.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Text;
}

// The one door to advertising, the loading overlay, the store review and a few platform facts.
// It hides which network serves a request: behind it sit the main adapter and the direct
// network's adapter (both optional, wired as an editor would). On the development host (the
// desktop, unless the game runs with --ads=device) it shows simulated ads with the same
// callbacks. Main thread only.
class API : public Halvek::SingletonComponent<API> {
public:
    using Location = AdsManager::Location;
    using Params = AdsManager::Params;

    // The full-screen loading overlay (blocks taps) and its caption.
    Engine::Ref<Engine::GameObject> loadingObj;
    Engine::Ref<Engine::UI::Text> loadingInfoText;
    // The simulated ads, made on first use from the resources "FullScreenAdsFake" and
    // "BannerAdsFake" under the facade's first child.
    Engine::Ref<AdsFake> fullScreenAdsFake;
    Engine::Ref<AdsFake> bannerAdsFake;
    int fakeAppOpenWaitingTime = 3;  // seconds before a simulated ad can be closed
    int fakeInterWaitingTime = 6;
    int fakeRewardWaitingTime = 8;
    std::shared_ptr<const HalvekSettings> halvekSettings;  // loaded when the facade wakes
    Engine::Ref<AdsManager> adsManager;                    // the main adapter (may be empty)
    Engine::Ref<AdsManager> directManager;  // the direct network's adapter (may be empty)
    bool finishSetData = false;             // the adapters have been initialised
    Engine::Event<const std::string&> EventOnTokenReceived;
    Engine::Event<const Engine::Cloud::Message&> EventOnMessageReceived;
    std::string PushToken;
    // A banner has been asked for and not hidden.
    static inline bool IsBannerShowing = false;
    // This process is the first launch ever.
    static inline bool isFirstOpenTime = false;

    static constexpr const char* kLoadingCaption = "ads.loading";  // a string table key
    static constexpr double kLoadingFlashSeconds = 0.1;            // real time

    // --- Ads ---
    // An interstitial through the main adapter, subject to pacing; `onClosed` (optional) runs
    // once: true after an ad closed, false when none was shown.
    void ShowFull(AdsCallback onClosed, Location location, const Params& addingTracking = {});
    // The same through the direct network's adapter (its own readiness test paces it).
    void ShowFullDirect(AdsCallback onClosed, Location location, const Params& addingTracking = {});
    // A rewarded video: `onClosed(true)` exactly when the reward was earned.
    void ShowReward(AdsCallback onClosed, Location location, const Params& addingTracking = {});
    // The internet is reachable and (development host, or the main adapter has a video ready).
    bool IsRewardLoaded();
    void ShowBanner(BannerPosition position, Location location, const Params& addingTracking = {});
    void HideBanner();
    void ShowMRECs();
    void HideMrecs();
    // Shows a simulated ad of `adsType` (development host).
    void ShowAdsFake(Halvek::Analytics::AnalyticID::AdsType adsType, AdsCallback onClosed);

    // --- Loading overlay ---
    // Flashes the overlay for 0.1 s of real time, then calls `onClosed` (optional).
    void ShowLoading(std::function<void()> onClosed = {});
    void ActiveLoading(bool active, std::string_view info);
    void SetLoadingInfoText(std::string_view info);
    const std::string& loadingCaption() const { return loadingCaption_; }
    bool loadingActive() const;
    // Hides the overlay after `time` seconds of game time; a newer call replaces a pending one.
    void DisableLoadingWithTime(float time);

    // --- Store and platform ---
    // Asks for the store's review dialog unless the player has rated or the level is 1.
    void RequestReview();
    static bool IsAppInstalled(std::string_view bundleID);
    static bool HasTurnOffInternet();
    // The remote flag UseGDPR.
    static bool CanShowGDPR();
    // The settings asset (loaded again when missing).
    std::shared_ptr<const HalvekSettings> GetHalvekSettings();
    static void ApiDebug(std::string_view content);

    static bool IsAndroid() { return true; }
    static bool IsIOS() { return false; }
    // The desktop development host, where the facade shows simulated ads (not with --ads=device).
    static bool IsEditor();
    // The persisted first-launch flag of the player data.
    static bool FirstOpen();
    static void SetFirstOpen(bool value);

    // Initialises the ads of this process (at most once) unless the remote UseGDPR asks for the
    // consent popup and it has not been shown. Runs once the remote records are read.
    void InitAds();
    // What a finished rewarded video reports (the simulated one and the adapters).
    void CallbackRewardVideo(const AdsCallback& onClosed, bool success);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitForRemoteData();
    Engine::Routine ShowBannerLater();
    Engine::Routine FlashLoading(std::function<void()> onClosed);
    Engine::Routine DisableLoadingAfter(float seconds);
    void InitPushConfig();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Engine::Cloud::Message& message);
    // Makes or re-activates a simulated ad from its prefab; nullptr when the prefab is missing.
    AdsFake* Spawn(Engine::Ref<AdsFake>& slot, const char* prefabName);
    Engine::Transform* AdsParent() const;
    void ShowFullScreenFake(std::string title, int waitingTime, AdsCallback onClosed);

    std::string loadingCaption_;
    bool loadingShown_ = false;
    bool pushSubscribed_ = false;
};
