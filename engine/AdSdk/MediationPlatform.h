#pragma once

#include <cstdint>
#include <string>

#include "engine/AdSdk/AdSimulation.h"
#include "engine/Core/Delegate.h"

namespace Engine::AdSdk {

// What the platform tells about an ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "BANNER", "MREC", "INTER", "REWARDED"
    std::string networkName = "Simulated";
    std::string placement;
    double revenue = 0.0;  // of this impression, in US dollars
    std::string revenuePrecision = "estimated";
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// The events of interstitials or of rewarded ads; the first argument is the ad unit id.
struct FullScreenEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const ErrorInfo&> loadFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const MediationReward&, const AdInfo&> receivedReward;  // rewarded
};

// The events of banners or of medium rectangles.
struct AdViewEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const ErrorInfo&> loadFailed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> expanded;
    Event<const std::string&, const AdInfo&> collapsed;
    Event<const std::string&, const AdInfo&> revenuePaid;
};

// The ad mediation platform's SDK, simulated (AdSimulation sets fill, latency, failures and
// revenue). Every call and every event is on the main thread; events are raised in a later frame
// than the call that caused them. Ad views (banners and medium rectangles) start loading when
// created and reload while auto-refresh is on; each load shown on screen is a paid impression.
class MediationPlatform {
public:
    static void SetSdkKey(std::string key);
    // Raises sdkInitialized in a later frame; without a key it logs an error and never does.
    static void InitializeSdk();
    static bool IsInitialized();
    static Event<>& sdkInitialized();
    static void ShowMediationDebugger();

    static FullScreenEvents& interstitialEvents();
    static FullScreenEvents& rewardedEvents();
    static AdViewEvents& bannerEvents();
    static AdViewEvents& mrecEvents();

    static void LoadInterstitial(const std::string& unitId);
    static bool IsInterstitialReady(const std::string& unitId);
    static void ShowInterstitial(const std::string& unitId, const std::string& placement = {});

    static void LoadRewardedAd(const std::string& unitId);
    static bool IsRewardedAdReady(const std::string& unitId);
    static void ShowRewardedAd(const std::string& unitId, const std::string& placement = {});

    static void CreateBanner(const std::string& unitId, AdViewPosition position);
    static void SetBannerBackgroundColor(const std::string& unitId, std::uint32_t rgba);
    static void ShowBanner(const std::string& unitId);
    static void HideBanner(const std::string& unitId);
    static void DestroyBanner(const std::string& unitId);
    static void UpdateBannerPosition(const std::string& unitId, AdViewPosition position);
    static void StartBannerAutoRefresh(const std::string& unitId);
    static void StopBannerAutoRefresh(const std::string& unitId);
    // Loads a fresh banner now (as after a tap).
    static void LoadBanner(const std::string& unitId);
    static bool IsBannerShowing(const std::string& unitId);
    static AdViewPosition BannerPosition(const std::string& unitId);

    static void CreateMRec(const std::string& unitId, AdViewPosition position);
    static void ShowMRec(const std::string& unitId);
    static void HideMRec(const std::string& unitId);
    static void DestroyMRec(const std::string& unitId);
    static void UpdateMRecPosition(const std::string& unitId, AdViewPosition position);
    static void StartMRecAutoRefresh(const std::string& unitId);
    static void StopMRecAutoRefresh(const std::string& unitId);
    static void LoadMRec(const std::string& unitId);
    static bool IsMRecShowing(const std::string& unitId);

    // The player taps the banner or medium rectangle on screen (tests and QA).
    static void ClickAdView(const std::string& unitId);
};

}  // namespace Engine::AdSdk
