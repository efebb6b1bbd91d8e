#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/AdSdk/AdSimulation.h"
#include "engine/AdSdk/SdkEvent.h"

namespace Engine::AdSdk {

struct AdError {
    int code = 0;
    std::string message;
};

// The value of one paid impression, in millionths of the currency unit.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    Precision precision = Precision::Estimated;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// The direct ad network's SDK, simulated (AdSimulation sets fill, latency, failures and
// revenue). As a real SDK does, it calls back on its own threads: every callback and event below
// runs on one of the network's threads, never on the main thread, and the callbacks of one ad
// keep their order. Calls into the SDK are made on the main thread.
class DirectNetwork {
public:
    // Starts the SDK; `ready` runs on a network thread once it is initialised.
    static void Initialize(std::function<void()> ready);
    static bool initialized();
    // Tests: waits until the network threads have run every callback handed to them so far.
    static bool WaitForCallbacks(std::chrono::milliseconds timeout);
    // True on one of the network's threads.
    static bool OnNetworkThread();
};

// A loaded interstitial, rewarded or app-open ad. Shown at most once.
class DirectFullScreenAd : public std::enable_shared_from_this<DirectFullScreenAd> {
public:
    virtual ~DirectFullScreenAd() = default;

    SdkEvent<> opened;  // the ad covers the screen
    SdkEvent<> closed;
    SdkEvent<const AdError&> failedToShow;
    SdkEvent<const AdValue&> paid;
    SdkEvent<> clicked;
    SdkEvent<> impressionRecorded;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // Loaded, not yet shown, not destroyed.
    bool CanShowAd() const { return !used_.load() && !destroyed_.load(); }
    void Destroy() { destroyed_.store(true); }

    DirectFullScreenAd(AdFormat format, std::string unitId, int thread);

protected:
    void ShowAd(std::function<void(const Reward&)> onReward);

private:
    AdFormat format_;
    std::string unitId_;
    int thread_;
    std::atomic<bool> used_{false};
    std::atomic<bool> destroyed_{false};
};

class DirectInterstitialAd final : public DirectFullScreenAd {
public:
    using Loaded =
        std::function<void(std::shared_ptr<DirectInterstitialAd>, std::optional<AdError>)>;
    // Answers on a network thread with the ad, or with the error and no ad.
    static void Load(std::string unitId, Loaded done);
    void Show() { ShowAd(nullptr); }
    using DirectFullScreenAd::DirectFullScreenAd;
};

class DirectRewardedAd final : public DirectFullScreenAd {
public:
    using Loaded = std::function<void(std::shared_ptr<DirectRewardedAd>, std::optional<AdError>)>;
    static void Load(std::string unitId, Loaded done);
    // `onReward` runs on a network thread when the reward is earned, before `closed`.
    void Show(std::function<void(const Reward&)> onReward) { ShowAd(std::move(onReward)); }
    using DirectFullScreenAd::DirectFullScreenAd;
};

class DirectAppOpenAd final : public DirectFullScreenAd {
public:
    using Loaded = std::function<void(std::shared_ptr<DirectAppOpenAd>, std::optional<AdError>)>;
    static void Load(std::string unitId, Loaded done);
    void Show() { ShowAd(nullptr); }
    using DirectFullScreenAd::DirectFullScreenAd;
};

enum class AdPosition { Top, Bottom };

// A banner as wide as the screen at the top or bottom. Visible from creation until hidden.
class DirectBannerView final : public std::enable_shared_from_this<DirectBannerView> {
public:
    static std::shared_ptr<DirectBannerView> Create(std::string unitId, int widthPixels,
                                                    AdPosition position);

    SdkEvent<> loaded;
    SdkEvent<const AdError&> loadFailed;
    SdkEvent<const AdValue&> paid;
    SdkEvent<> clicked;
    SdkEvent<> opened;
    SdkEvent<> closed;

    void LoadAd();
    void Show();
    void Hide();
    void Destroy();
    // The player taps the banner (tests and QA).
    void Click();

    const std::string& unitId() const { return unitId_; }
    AdPosition position() const { return position_; }
    int widthPixels() const { return width_; }
    // The adaptive height for the width.
    int heightPixels() const;
    bool visible() const { return visible_; }
    bool isLoaded() const { return loaded_; }

    DirectBannerView(std::string unitId, int widthPixels, AdPosition position, int thread);

private:
    std::string unitId_;
    int width_;
    AdPosition position_;
    int thread_;
    bool visible_ = true;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::uint64_t loadGeneration_ = 0;
};

}  // namespace Engine::AdSdk
