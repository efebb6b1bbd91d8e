#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Core/World.h"

namespace Engine::AdSdk {

enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen };
const char* FormatName(AdFormat format);

// How the simulated networks behave for one format. Times are seconds of real time.
struct SimulationSettings {
    double fillRate = 1.0;     // chance that a load fills (0 to 1)
    double loadLatency = 0.5;  // from a load request to its answer
    double showDuration =
        5.0;  // a full-screen ad closes by itself after this; < 0: only when closed
    double rewardAfter = 3.0;  // a rewarded ad shown this long earns its reward when it closes
    bool failDisplay = false;  // showing fails with a display error
    double revenue = 0.002;    // paid per impression, in `currency`
    std::string currency = "USD";
    double refreshInterval = 30.0;  // banners and medium rectangles reload this often
};

// Which ads the game shows: its own simulated ones (desktop default), or the network adapters
// running against the simulated SDKs (--ads=device).
enum class AdsMode { Simulated, Device };

// The clock, dice and settings behind both simulated ad networks, one per world. Answers are
// scheduled on the world's real time and fired by its frames, so tests step frames instead of
// sleeping. At most one full-screen ad is on screen at a time, whichever network showed it.
// Main thread only.
class AdSimulation final : public WorldSystem {
public:
    explicit AdSimulation(World& world);

    // The current world's simulation, made with the process defaults.
    static AdSimulation& Get();
    // Defaults for worlds made later (the QA options --ad-fill and --ad-latency set them).
    static void SetDefaultSettings(const SimulationSettings& settings);
    static SimulationSettings defaultSettings();
    static void SetAdsMode(AdsMode mode);
    static AdsMode adsMode();

    const SimulationSettings& settings(AdFormat format) const;
    void SetSettings(AdFormat format, const SimulationSettings& settings);
    void SetAllSettings(const SimulationSettings& settings);
    // The fill dice have their own seed, apart from the game's random source.
    void SetSeed(std::uint64_t seed);
    bool RollFill(AdFormat format);

    double now() const;
    // Runs `action` in the first frame at least `delay` seconds of real time from now.
    void Schedule(double delay, std::function<void()> action);
    // True while scheduled actions run (already in a frame later than any call that caused them).
    bool dispatching() const { return dispatching_; }

    // --- The full-screen ad on screen ---
    struct FullScreen {
        AdFormat format = AdFormat::Interstitial;
        std::function<void()> click;
        // `shownFor`: seconds it was up.
        std::function<void(double shownFor)> close;
    };
    // Puts an ad on screen and schedules its own close; false when one is already up.
    bool BeginFullScreen(FullScreen ad);
    bool fullScreenShowing() const { return showing_; }
    AdFormat fullScreenFormat() const { return current_.format; }
    // The player closes the ad on screen now, or taps it.
    void CloseFullScreenAd();
    void ClickFullScreenAd();

    void BeginFrame() override;

private:
    struct Due {
        double time;
        std::uint64_t order;
        std::function<void()> action;
    };

    World& world_;
    SimulationSettings settings_[5];
    std::uint64_t dice_;
    std::vector<Due> due_;
    std::uint64_t scheduled_ = 0;
    bool dispatching_ = false;
    bool showing_ = false;
    FullScreen current_;
    double shownAt_ = 0.0;
    std::uint64_t showGeneration_ = 0;
};

}  // namespace Engine::AdSdk
