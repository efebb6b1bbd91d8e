/*
 * Simulates an ad SDK that answers on its own threads. Calls arrive on the main thread,
 * AdSimulation's queue supplies the delay, and the result is then posted to one of two workers,
 * where the game's callbacks and events run. Each ad or banner remembers its worker's number,
 * which keeps its events in order. Initialize has to be called and its delay has to pass in frames
 * before a load can succeed. The workers and the initialised flag belong to the current world, so
 * a new world starts uninitialised.
 */
#include "engine/AdSdk/DirectNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Platform/WebWorker.h"

namespace Engine::AdSdk {
namespace {

constexpr double kInitializeLatency = 0.1;

// The network's own threads in the current world; an ad keeps to one so its callbacks keep
// their order.
class DirectNetworkThreads final : public WorldSystem {
public:
    DirectNetworkThreads() {
        for (std::size_t i = 0; i < threads_.size(); ++i) {
            threads_[i] = std::make_unique<WebWorker>("Direct network " + std::to_string(i + 1));
        }
    }

    static DirectNetworkThreads& Get() {
        World& world = World::Current();
        if (auto* threads = world.GetSystem<DirectNetworkThreads>()) {
            return *threads;
        }
        return *world.AddSystem(std::make_unique<DirectNetworkThreads>());
    }
    // Unlike Get, this never creates the system, so a mere query starts no threads and also works
    // without a current world.
    static DirectNetworkThreads* Find() {
        return World::HasCurrent() ? World::Current().GetSystem<DirectNetworkThreads>() : nullptr;
    }

    // Hands out the workers in turn: 0, 1, 0, 1.
    int NextThread() { return static_cast<int>(next_++ % threads_.size()); }
    void Dispatch(int thread, std::function<void()> callback) {
        threads_[static_cast<std::size_t>(thread) % threads_.size()]->Post(std::move(callback));
    }
    bool WaitIdle(std::chrono::milliseconds timeout) {
        // Both workers share one deadline. With a timeout of 100 ms, if the first takes 70 the
        // second gets about 30; once the time is used up the wait is 0, not negative.
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (auto& thread : threads_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (!thread->WaitIdle(std::max(left, std::chrono::milliseconds(0)))) {
                return false;
            }
        }
        return true;
    }
    bool OnThread() const {
        return std::any_of(threads_.begin(), threads_.end(),
                           [](const auto& thread) { return thread->onWorkerThread(); });
    }

    bool initialized = false;

private:
    std::array<std::unique_ptr<WebWorker>, 2> threads_;
    std::size_t next_ = 0;
};

// Converts revenue to millionths: 0.002 becomes 2000. Rounding, not truncating, keeps a product
// that lands just below a whole number from losing one.
AdValue ValueOf(const SimulationSettings& settings) {
    return {static_cast<std::int64_t>(std::llround(settings.revenue * 1'000'000.0)),
            settings.currency, AdValue::Precision::Estimated};
}

// Shared load path of the three full-screen formats. The worker is chosen before the outcome is
// known and is also given to the ad, so the load answer and the ad's later events run on the same
// thread. Bad requests are answered without the load latency, but still on the worker and not
// inside this call.
template <class Ad>
void LoadFullScreen(AdFormat format, std::string unitId,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    DirectNetworkThreads& threads = DirectNetworkThreads::Get();
    AdSimulation& simulation = AdSimulation::Get();
    const int thread = threads.NextThread();
    // The empty id is tested first, so it reports code 1 even when the network is not initialised
    // either.
    if (unitId.empty() || !threads.initialized) {
        const AdError error = unitId.empty()
                                  ? AdError{1, "Invalid request: the ad unit id is empty"}
                                  : AdError{0, "The network is not initialised"};
        threads.Dispatch(thread, [done, error] { done(nullptr, error); });
        return;
    }
    simulation.Schedule(simulation.settings(format).loadLatency,
                        [format, unitId = std::move(unitId), done, thread] {
                            // The dice are rolled when the answer is due, so a fill rate changed
                            // while the load is pending still counts; the latency was fixed at the
                            // request.
                            const bool filled = AdSimulation::Get().RollFill(format);
                            auto ad =
                                filled ? std::make_shared<Ad>(format, unitId, thread) : nullptr;
                            DirectNetworkThreads::Get().Dispatch(thread, [done, ad] {
                                if (ad) {
                                    done(ad, std::nullopt);
                                } else {
                                    done(nullptr, AdError{3, "No fill"});
                                }
                            });
                        });
}

}  // namespace

void DirectNetwork::Initialize(std::function<void()> ready) {
    DirectNetworkThreads::Get();
    Log::Info("Direct ad network: initialising (simulated)");
    AdSimulation::Get().Schedule(kInitializeLatency, [ready = std::move(ready)] {
        DirectNetworkThreads& threads = DirectNetworkThreads::Get();
        // Set before `ready` is posted, so loads that follow from it find the network initialised.
        threads.initialized = true;
        if (ready) {
            threads.Dispatch(threads.NextThread(), ready);
        }
    });
}

bool DirectNetwork::initialized() {
    const DirectNetworkThreads* threads = DirectNetworkThreads::Find();
    return threads && threads->initialized;
}

// Without worker threads there is nothing to wait for, so the answer is true. Work still queued in
// AdSimulation is not covered; frames must run it first.
bool DirectNetwork::WaitForCallbacks(std::chrono::milliseconds timeout) {
    DirectNetworkThreads* threads = DirectNetworkThreads::Find();
    return !threads || threads->WaitIdle(timeout);
}

bool DirectNetwork::OnNetworkThread() {
    const DirectNetworkThreads* threads = DirectNetworkThreads::Find();
    return threads && threads->OnThread();
}

DirectFullScreenAd::DirectFullScreenAd(AdFormat format, std::string unitId, int thread)
    : format_(format), unitId_(std::move(unitId)), thread_(thread) {}

// Reports every outcome through events on the ad's worker and returns nothing to the caller. An ad
// gets one attempt.
void DirectFullScreenAd::ShowAd(std::function<void(const Reward&)> onReward) {
    DirectNetworkThreads& threads = DirectNetworkThreads::Get();
    AdSimulation& simulation = AdSimulation::Get();
    // The callbacks hold this pointer, so the ad stays alive until its events have run even if the
    // game drops its own.
    auto self = shared_from_this();
    auto fail = [&](int code, const char* message) {
        threads.Dispatch(
            thread_, [self, error = AdError{code, message}] { self->failedToShow.Invoke(error); });
    };
    if (!CanShowAd()) {
        fail(4, "The ad was already shown or destroyed");
        return;
    }
    // Marked before the remaining checks, so a display failure or an occupied screen uses up the
    // ad as well and a new load is needed.
    used_.store(true);
    const SimulationSettings& settings = simulation.settings(format_);
    if (settings.failDisplay) {
        fail(5, "The ad failed to display");
        return;
    }
    const int thread = thread_;
    AdSimulation::FullScreen screen;
    screen.format = format_;
    screen.click = [self, thread] {
        DirectNetworkThreads::Get().Dispatch(thread, [self] { self->clicked.Invoke(); });
    };
    screen.close = [self, thread, onReward = std::move(onReward),
                    rewardAfter = settings.rewardAfter](double shownFor) {
        // Decided by the time on screen at closing: with rewardAfter at 3 s, closing at 2.5 s
        // earns nothing and closing at 5 s earns the reward. Formats that pass no onReward never
        // earn one. The reward and `closed` share one post, which fixes their order.
        const bool earned = onReward && shownFor >= rewardAfter;
        DirectNetworkThreads::Get().Dispatch(thread, [self, onReward, earned] {
            if (earned) {
                onReward(Reward{"reward", 1.0});
            }
            self->closed.Invoke();
        });
    };
    if (!simulation.BeginFullScreen(std::move(screen))) {
        fail(6, "Another full-screen ad is showing");
        return;
    }
    // Posted before ShowAd returns, while the closing timer needs a later frame, so `opened`
    // reaches the worker ahead of `closed`.
    threads.Dispatch(thread_, [self, value = ValueOf(settings)] {
        self->opened.Invoke();
        self->impressionRecorded.Invoke();
        self->paid.Invoke(value);
    });
}

void DirectInterstitialAd::Load(std::string unitId, Loaded done) {
    LoadFullScreen<DirectInterstitialAd>(AdFormat::Interstitial, std::move(unitId),
                                         std::move(done));
}

void DirectRewardedAd::Load(std::string unitId, Loaded done) {
    LoadFullScreen<DirectRewardedAd>(AdFormat::Rewarded, std::move(unitId), std::move(done));
}

void DirectAppOpenAd::Load(std::string unitId, Loaded done) {
    LoadFullScreen<DirectAppOpenAd>(AdFormat::AppOpen, std::move(unitId), std::move(done));
}

DirectBannerView::DirectBannerView(std::string unitId, int widthPixels, AdPosition position,
                                   int thread)
    : unitId_(std::move(unitId)), width_(widthPixels), position_(position), thread_(thread) {}

std::shared_ptr<DirectBannerView> DirectBannerView::Create(std::string unitId, int widthPixels,
                                                           AdPosition position) {
    return std::make_shared<DirectBannerView>(std::move(unitId), widthPixels, position,
                                              DirectNetworkThreads::Get().NextThread());
}

int DirectBannerView::heightPixels() const {
    // A width of 480 gives 75; 200 would give 31 and is raised to 50, and 728 would give 114 and
    // is cut to 90.
    return std::clamp(static_cast<int>(std::lround(width_ / 6.4)), 50, 90);
}

void DirectBannerView::LoadAd() {
    if (destroyed_) {
        return;
    }
    AdSimulation& simulation = AdSimulation::Get();
    // A newer load or Destroy changes the counter, which makes this answer and its refresh stale.
    // The weak pointer lets a banner the game has dropped go away while a load is pending.
    const std::uint64_t generation = ++loadGeneration_;
    std::weak_ptr<DirectBannerView> weak = shared_from_this();
    simulation.Schedule(simulation.settings(AdFormat::Banner).loadLatency, [weak, generation] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->loadGeneration_ != generation) {
            return;
        }
        AdSimulation& simulation = AdSimulation::Get();
        const SimulationSettings& settings = simulation.settings(AdFormat::Banner);
        DirectNetworkThreads& threads = DirectNetworkThreads::Get();
        // The dice are rolled last, so a request that can't succeed uses no random number.
        if (self->unitId_.empty() || !threads.initialized ||
            !simulation.RollFill(AdFormat::Banner)) {
            const AdError error = self->unitId_.empty()
                                      ? AdError{1, "Invalid request: the ad unit id is empty"}
                                      : AdError{3, "No fill"};
            threads.Dispatch(self->thread_, [self, error] { self->loadFailed.Invoke(error); });
        } else {
            self->loaded_ = true;
            // Visibility is read here on the main thread and handed over as a value, because
            // `visible_` is a plain bool the worker must not read. A load that arrives while the
            // banner is hidden is not paid, and a later Show does not make up for it.
            const bool impression = self->visible_;
            threads.Dispatch(self->thread_, [self, impression, value = ValueOf(settings)] {
                self->loaded.Invoke();
                if (impression) {
                    self->paid.Invoke(value);
                }
            });
        }
        // The network refreshes its banners by itself.
        simulation.Schedule(settings.refreshInterval, [weak, generation] {
            auto banner = weak.lock();
            if (banner && !banner->destroyed_ && banner->loadGeneration_ == generation) {
                banner->LoadAd();
            }
        });
    });
}

void DirectBannerView::Show() {
    // A destroyed banner can't be made visible again.
    visible_ = !destroyed_;
}

void DirectBannerView::Hide() {
    visible_ = false;
}

void DirectBannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    ++loadGeneration_;
}

void DirectBannerView::Click() {
    if (!loaded_ || !visible_) {
        return;
    }
    auto self = shared_from_this();
    // A tap is simulated whole: the three events run back to back in one post, so no other event
    // of this banner comes between them.
    DirectNetworkThreads::Get().Dispatch(thread_, [self] {
        self->clicked.Invoke();
        self->opened.Invoke();
        self->closed.Invoke();
    });
}

}  // namespace Engine::AdSdk
