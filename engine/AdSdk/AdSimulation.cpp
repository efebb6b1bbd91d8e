/*
 * Keeps the shared timeline of the simulated ad networks and the single slot for a full-screen ad.
 * Each world's simulation copies the process-wide defaults when it is built, so later changes to
 * those defaults leave it alone. Schedule puts work in a queue and BeginFrame runs what is due, in
 * time order. The slot uses the same queue to close its ad, so nothing loads or times out unless
 * frames run.
 */
#include "engine/AdSdk/AdSimulation.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/Core/Log.h"

namespace Engine::AdSdk {
namespace {

// The mutex guards `settings`, which holds a string and can't be copied atomically; `mode` is
// atomic and needs no lock.
struct Defaults {
    std::mutex mutex;
    SimulationSettings settings;
    std::atomic<AdsMode> mode{AdsMode::Simulated};
};

Defaults& ProcessDefaults() {
    static Defaults defaults;
    return defaults;
}

// SplitMix64: small, seedable and independent of the game's random source.
std::uint64_t NextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumRectangle:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "unknown";
}

AdSimulation::AdSimulation(World& world) : world_(world), dice_(0x5eed) {
    // Goes through the setters so that the defaults get the same limits as later changes.
    SetAllSettings(defaultSettings());
}

AdSimulation& AdSimulation::Get() {
    World& world = World::Current();
    if (auto* simulation = world.GetSystem<AdSimulation>()) {
        return *simulation;
    }
    return *world.AddSystem(std::make_unique<AdSimulation>(world));
}

void AdSimulation::SetDefaultSettings(const SimulationSettings& settings) {
    std::lock_guard lock(ProcessDefaults().mutex);
    ProcessDefaults().settings = settings;
}

SimulationSettings AdSimulation::defaultSettings() {
    std::lock_guard lock(ProcessDefaults().mutex);
    return ProcessDefaults().settings;
}

void AdSimulation::SetAdsMode(AdsMode mode) {
    ProcessDefaults().mode.store(mode);
}

AdsMode AdSimulation::adsMode() {
    return ProcessDefaults().mode.load();
}

const SimulationSettings& AdSimulation::settings(AdFormat format) const {
    return settings_[static_cast<int>(format)];
}

void AdSimulation::SetSettings(AdFormat format, const SimulationSettings& settings) {
    SimulationSettings& target = settings_[static_cast<int>(format)];
    target = settings;
    // Out-of-range input is pulled to the nearest limit: a fill rate of 1.7 becomes 1.0 and a
    // refresh of 0.2 s becomes 1 s. showDuration stays as given because a negative value has a
    // meaning.
    target.fillRate = std::clamp(target.fillRate, 0.0, 1.0);
    target.loadLatency = std::max(0.0, target.loadLatency);
    target.refreshInterval = std::max(1.0, target.refreshInterval);
}

void AdSimulation::SetAllSettings(const SimulationSettings& settings) {
    for (int format = 0; format < 5; ++format) {
        SetSettings(static_cast<AdFormat>(format), settings);
    }
}

void AdSimulation::SetSeed(std::uint64_t seed) {
    dice_ = seed;
}

bool AdSimulation::RollFill(AdFormat format) {
    const double chance = settings(format).fillRate;
    // A certain fill draws no number, so it does not shift the sequence for later rolls.
    if (chance >= 1.0) {
        return true;
    }
    // The top 53 bits scaled by 2^-53 give a value from 0 up to but not including 1, so a fill
    // rate of 0 never fills.
    const double roll = static_cast<double>(NextRandom(dice_) >> 11) * 0x1.0p-53;
    return roll < chance;
}

double AdSimulation::now() const {
    return world_.time().realtimeSinceStartup;
}

void AdSimulation::Schedule(double delay, std::function<void()> action) {
    due_.push_back({now() + std::max(0.0, delay), scheduled_++, std::move(action)});
}

bool AdSimulation::BeginFullScreen(FullScreen ad) {
    if (showing_) {
        return false;
    }
    showing_ = true;
    current_ = std::move(ad);
    shownAt_ = now();
    // Ties the timer to this show. If ad 1 is closed early the counter goes to 2 and the next ad
    // gets 3, so the old timer, still holding 1, does nothing.
    const std::uint64_t generation = ++showGeneration_;
    const double duration = settings(current_.format).showDuration;
    if (duration >= 0.0) {
        Schedule(duration, [this, generation] {
            if (showing_ && showGeneration_ == generation) {
                CloseFullScreenAd();
            }
        });
    }
    return true;
}

void AdSimulation::CloseFullScreenAd() {
    if (!showing_) {
        return;
    }
    // The slot is emptied before the callback runs, so the callback can already begin another ad.
    showing_ = false;
    ++showGeneration_;
    FullScreen closing = std::move(current_);
    current_ = {};
    if (closing.close) {
        closing.close(now() - shownAt_);
    }
}

void AdSimulation::ClickFullScreenAd() {
    if (showing_ && current_.click) {
        current_.click();
    }
}

void AdSimulation::BeginFrame() {
    const double time = now();
    // Actions scheduled by these actions wait for a later frame.
    std::vector<Due> ready;
    // Due actions leave the queue before any runs, because an action may call Schedule and grow
    // `due_`.
    for (auto it = due_.begin(); it != due_.end();) {
        if (it->time <= time) {
            ready.push_back(std::move(*it));
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    dispatching_ = true;
    for (Due& due : ready) {
        try {
            due.action();
        } catch (const std::exception& e) {
            Log::Error("Ad simulation: a callback failed: {}", e.what());
        }
    }
    dispatching_ = false;
}

}  // namespace Engine::AdSdk
