/*
 * Simulates a mediation SDK whose events are raised inside the world's frames, with no threads of
 * its own. The public methods are thin wrappers: interstitials and rewarded ads share one load and
 * show path, banners and medium rectangles another, and the format picks the event set. All state
 * is kept per world and looked up by ad unit id, and delayed answers look it up again because it
 * may have changed since. InitializeSdk needs a key set beforehand, and loads can fill only after
 * its delay has passed.
 */
#include "engine/AdSdk/MediationPlatform.h"

#include <map>

#include "engine/Core/Log.h"

namespace Engine::AdSdk {
namespace {

constexpr double kInitializeLatency = 0.1;

// Both flags false means idle, and only then does a load start. They are never true together:
// `loading` is cleared before `ready` is set, and showing clears `ready`.
struct FullScreenUnit {
    bool loading = false;
    bool ready = false;
};

// `visible` and `loaded` change independently, and an impression is paid only when both hold.
// `generation` names the newest load, so older answers and refresh timers can be told apart and
// dropped.
struct AdViewUnit {
    AdFormat format = AdFormat::Banner;
    AdViewPosition position = AdViewPosition::BottomCenter;
    std::uint32_t color = 0;
    bool visible = false;
    bool loaded = false;
    bool paidForThisLoad = false;
    bool autoRefresh = true;
    std::uint64_t generation = 0;
};

// The platform's state in the current world.
class MediationState final : public WorldSystem {
public:
    static MediationState& Get() {
        World& world = World::Current();
        if (auto* state = world.GetSystem<MediationState>()) {
            return *state;
        }
        return *world.AddSystem(std::make_unique<MediationState>());
    }

    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    Event<> sdkInitialized;
    FullScreenEvents interstitial;
    FullScreenEvents rewarded;
    AdViewEvents banner;
    AdViewEvents mrec;
    // Map entries do not move, so a reference to one unit stays valid when an event handler adds
    // another.
    std::map<std::string, FullScreenUnit> interstitials;
    std::map<std::string, FullScreenUnit> rewardeds;
    std::map<std::string, AdViewUnit> views;
};

const char* FormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MediumRectangle:
            return "MREC";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        // Interstitial leaves the switch and shares the final return with values outside the enum.
        case AdFormat::Interstitial:
            break;
    }
    return "INTER";
}

// Load and click events use the default revenue of 0; only shows and paid impressions pass an
// amount.
AdInfo InfoFor(const std::string& unitId, AdFormat format, const std::string& placement = {},
               double revenue = 0.0) {
    AdInfo info;
    info.adUnitIdentifier = unitId;
    info.adFormat = FormatLabel(format);
    info.placement = placement;
    info.revenue = revenue;
    return info;
}

// Everything but Rewarded counts as interstitial here. UnitsOf must make the same choice, or a
// unit's state and its events would come apart.
FullScreenEvents& EventsOf(AdFormat format) {
    MediationState& state = MediationState::Get();
    return format == AdFormat::Rewarded ? state.rewarded : state.interstitial;
}

std::map<std::string, FullScreenUnit>& UnitsOf(AdFormat format) {
    MediationState& state = MediationState::Get();
    return format == AdFormat::Rewarded ? state.rewardeds : state.interstitials;
}

void LoadFullScreen(AdFormat format, const std::string& unitId) {
    MediationState& state = MediationState::Get();
    // The first use of an id creates an idle unit, so full-screen ids need no registration.
    FullScreenUnit& unit = UnitsOf(format)[unitId];
    if (unit.loading || unit.ready) {
        return;  // the platform keeps one ad per unit
    }
    AdSimulation& simulation = AdSimulation::Get();
    if (!state.initialized || unitId.empty()) {
        const ErrorInfo error = unitId.empty() ? ErrorInfo{-5603, "The ad unit id is empty"}
                                               : ErrorInfo{-5601, "The SDK is not initialised"};
        // Even an immediate error waits for a later frame, so handlers never run inside the load
        // call. `loading` was not set, so the game may try again at any time.
        simulation.Schedule(
            0.0, [format, unitId, error] { EventsOf(format).loadFailed.Invoke(unitId, error); });
        return;
    }
    unit.loading = true;
    simulation.Schedule(simulation.settings(format).loadLatency, [format, unitId] {
        FullScreenUnit& unit = UnitsOf(format)[unitId];
        // The flags are settled before the events go out: a loadFailed handler can request a new
        // load and a loaded handler can show the ad, both straight away.
        unit.loading = false;
        if (AdSimulation::Get().RollFill(format)) {
            unit.ready = true;
            EventsOf(format).loaded.Invoke(unitId, InfoFor(unitId, format));
        } else {
            EventsOf(format).loadFailed.Invoke(unitId, ErrorInfo{204, "No fill"});
        }
    });
}

void ShowFullScreen(AdFormat format, const std::string& unitId, const std::string& placement) {
    AdSimulation& simulation = AdSimulation::Get();
    FullScreenUnit& unit = UnitsOf(format)[unitId];
    const SimulationSettings& settings = simulation.settings(format);
    // Taken once and copied into every event of this show, so placement and revenue stay the same
    // even if the settings change while the ad is up.
    const AdInfo info = InfoFor(unitId, format, placement, settings.revenue);
    auto failLater = [&](ErrorInfo error) {
        simulation.Schedule(0.0, [format, unitId, error, info] {
            EventsOf(format).displayFailed.Invoke(unitId, error, info);
        });
    };
    if (!unit.ready) {
        Log::Warning("Mediation: {} ad {} shown before it was ready", FormatLabel(format), unitId);
        failLater({-24, "The ad is not ready"});
        return;
    }
    // The ad is used up from here on, also when one of the failures below follows; the unit then
    // needs a new load.
    unit.ready = false;
    if (settings.failDisplay) {
        failLater({-23, "The ad failed to display"});
        return;
    }
    AdSimulation::FullScreen screen;
    screen.format = format;
    screen.click = [format, unitId, info] {
        AdSimulation::Get().Schedule(
            0.0, [format, unitId, info] { EventsOf(format).clicked.Invoke(unitId, info); });
    };
    screen.close = [format, unitId, info, rewardAfter = settings.rewardAfter](double shownFor) {
        // `earned` is fixed at the moment of closing, even if the events wait for a later frame:
        // with rewardAfter at 3 s, 2.5 s on screen earns nothing and 5 s does. The reward comes
        // before `hidden`, so a handler of `hidden` already knows the result.
        auto raise = [format, unitId, info, earned = shownFor >= rewardAfter] {
            if (format == AdFormat::Rewarded && earned) {
                EventsOf(format).receivedReward.Invoke(unitId, MediationReward{"reward", 1}, info);
            }
            EventsOf(format).hidden.Invoke(unitId, info);
        };
        // Closed by itself (inside a frame's answers): now; closed by a call: in a later frame.
        AdSimulation& simulation = AdSimulation::Get();
        if (simulation.dispatching()) {
            raise();
        } else {
            simulation.Schedule(0.0, std::move(raise));
        }
    };
    if (!simulation.BeginFullScreen(std::move(screen))) {
        failLater({-23, "Another full-screen ad is showing"});
        return;
    }
    // Runs after the show call has returned, with `displayed` ahead of `revenuePaid`.
    simulation.Schedule(0.0, [format, unitId, info] {
        EventsOf(format).displayed.Invoke(unitId, info);
        EventsOf(format).revenuePaid.Invoke(unitId, info);
    });
}

AdViewEvents& ViewEventsOf(AdFormat format) {
    MediationState& state = MediationState::Get();
    return format == AdFormat::MediumRectangle ? state.mrec : state.banner;
}

// Never creates an entry, unlike the full-screen lookup: a view must be created before it can be
// shown, loaded or changed. Callers treat null as nothing to do.
AdViewUnit* FindView(const std::string& unitId) {
    auto& views = MediationState::Get().views;
    auto it = views.find(unitId);
    if (it == views.end()) {
        Log::Warning("Mediation: no ad view was created for {}", unitId);
        return nullptr;
    }
    return &it->second;
}

// A paid impression for what is loaded, once per load, when it is on screen.
void PayIfSeen(const std::string& unitId, AdViewUnit& view) {
    // Called both when a load arrives and when visibility changes, so whichever comes last
    // triggers the payment. A view loaded while hidden pays at its first show; hiding and showing
    // it again pays nothing until the next load clears the flag.
    if (!view.visible || !view.loaded || view.paidForThisLoad) {
        return;
    }
    // Set before the event is queued, so a second call in the same frame can't pay twice.
    view.paidForThisLoad = true;
    const AdInfo info =
        InfoFor(unitId, view.format, {}, AdSimulation::Get().settings(view.format).revenue);
    AdSimulation::Get().Schedule(0.0, [format = view.format, unitId, info] {
        ViewEventsOf(format).revenuePaid.Invoke(unitId, info);
    });
}

void LoadView(const std::string& unitId) {
    AdViewUnit* view = FindView(unitId);
    if (!view) {
        return;
    }
    // Starting a load makes any earlier pending answer stale, along with its refresh timer.
    const std::uint64_t generation = ++view->generation;
    AdSimulation& simulation = AdSimulation::Get();
    simulation.Schedule(simulation.settings(view->format).loadLatency, [unitId, generation] {
        auto& views = MediationState::Get().views;
        auto it = views.find(unitId);
        if (it == views.end() || it->second.generation != generation) {
            return;  // destroyed, or a newer load replaced this one
        }
        AdViewUnit& view = it->second;
        AdSimulation& simulation = AdSimulation::Get();
        const SimulationSettings& settings = simulation.settings(view.format);
        // An uninitialised SDK also ends as a failed load here, without rolling the dice.
        if (MediationState::Get().initialized && simulation.RollFill(view.format)) {
            // Only a fill touches these flags. After a failed refresh the previous ad stays loaded
            // and keeps its paid mark, so it is not paid a second time.
            view.loaded = true;
            view.paidForThisLoad = false;
            // Raised before the payment check, so a handler that shows the view still gets its
            // impression paid; the paid flag keeps the call below from repeating it.
            ViewEventsOf(view.format).loaded.Invoke(unitId, InfoFor(unitId, view.format));
            PayIfSeen(unitId, view);
        } else {
            ViewEventsOf(view.format).loadFailed.Invoke(unitId, ErrorInfo{204, "No fill"});
        }
        // Scheduled after failures too, which gives an unfilled view another try. autoRefresh is
        // read when the timer fires, so switching it off in the meantime lets the timer lapse.
        simulation.Schedule(settings.refreshInterval, [unitId, generation] {
            auto& views = MediationState::Get().views;
            auto it = views.find(unitId);
            if (it != views.end() && it->second.generation == generation &&
                it->second.autoRefresh) {
                LoadView(unitId);
            }
        });
    });
}

void CreateView(AdFormat format, const std::string& unitId, AdViewPosition position) {
    AdViewUnit& view = MediationState::Get().views[unitId];
    // Creating an id that already exists resets it, so it is hidden again and has its default
    // colour. The first load starts at once, without waiting for a show.
    view = AdViewUnit{};
    view.format = format;
    view.position = position;
    LoadView(unitId);
}

void SetVisible(const std::string& unitId, bool visible) {
    if (AdViewUnit* view = FindView(unitId)) {
        view->visible = visible;
        // Hiding passes through here as well, but a hidden view pays nothing.
        PayIfSeen(unitId, *view);
    }
}

void SetAutoRefresh(const std::string& unitId, bool on) {
    if (AdViewUnit* view = FindView(unitId)) {
        // Only a change from off to on loads at once, because a timer that fired while refresh was
        // off has not been renewed. Repeated start calls do nothing.
        const bool restart = on && !view->autoRefresh;
        view->autoRefresh = on;
        if (restart) {
            LoadView(unitId);
        }
    }
}

}  // namespace

void MediationPlatform::SetSdkKey(std::string key) {
    MediationState::Get().sdkKey = std::move(key);
}

void MediationPlatform::InitializeSdk() {
    MediationState& state = MediationState::Get();
    // Repeated calls are ignored while initialisation runs and after it, so sdkInitialized is
    // raised once per world.
    if (state.initialized || state.initializing) {
        return;
    }
    // No event follows and no flag is set, so the call can be repeated once a key is there.
    if (state.sdkKey.empty()) {
        Log::Error("Mediation: the SDK key is empty; the SDK is not initialised");
        return;
    }
    state.initializing = true;
    Log::Info("Mediation: initialising (simulated)");
    AdSimulation::Get().Schedule(kInitializeLatency, [] {
        MediationState& state = MediationState::Get();
        // Both flags change before the event, so its handlers can start loading ads right away.
        state.initializing = false;
        state.initialized = true;
        state.sdkInitialized.Invoke();
    });
}

bool MediationPlatform::IsInitialized() {
    return MediationState::Get().initialized;
}

Event<>& MediationPlatform::sdkInitialized() {
    return MediationState::Get().sdkInitialized;
}

void MediationPlatform::ShowMediationDebugger() {
    Log::Info("Mediation: the debugger is not available in the simulation");
}

// These references point into the current world's state, so handlers have to be added again for a
// new world.
FullScreenEvents& MediationPlatform::interstitialEvents() {
    return MediationState::Get().interstitial;
}
FullScreenEvents& MediationPlatform::rewardedEvents() {
    return MediationState::Get().rewarded;
}
AdViewEvents& MediationPlatform::bannerEvents() {
    return MediationState::Get().banner;
}
AdViewEvents& MediationPlatform::mrecEvents() {
    return MediationState::Get().mrec;
}

void MediationPlatform::LoadInterstitial(const std::string& unitId) {
    LoadFullScreen(AdFormat::Interstitial, unitId);
}
bool MediationPlatform::IsInterstitialReady(const std::string& unitId) {
    // Asking about an unknown id adds an idle unit and answers false.
    return UnitsOf(AdFormat::Interstitial)[unitId].ready;
}
void MediationPlatform::ShowInterstitial(const std::string& unitId, const std::string& placement) {
    ShowFullScreen(AdFormat::Interstitial, unitId, placement);
}

void MediationPlatform::LoadRewardedAd(const std::string& unitId) {
    LoadFullScreen(AdFormat::Rewarded, unitId);
}
bool MediationPlatform::IsRewardedAdReady(const std::string& unitId) {
    return UnitsOf(AdFormat::Rewarded)[unitId].ready;
}
void MediationPlatform::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
    ShowFullScreen(AdFormat::Rewarded, unitId, placement);
}

void MediationPlatform::CreateBanner(const std::string& unitId, AdViewPosition position) {
    CreateView(AdFormat::Banner, unitId, position);
}
void MediationPlatform::SetBannerBackgroundColor(const std::string& unitId, std::uint32_t rgba) {
    if (AdViewUnit* view = FindView(unitId)) {
        view->color = rgba;
    }
}
void MediationPlatform::ShowBanner(const std::string& unitId) {
    SetVisible(unitId, true);
}
void MediationPlatform::HideBanner(const std::string& unitId) {
    SetVisible(unitId, false);
}
void MediationPlatform::DestroyBanner(const std::string& unitId) {
    // Pending answers and timers look the id up again, find nothing and stop. An unknown id is
    // ignored without a warning.
    MediationState::Get().views.erase(unitId);
}
void MediationPlatform::UpdateBannerPosition(const std::string& unitId, AdViewPosition position) {
    if (AdViewUnit* view = FindView(unitId)) {
        view->position = position;
    }
}
void MediationPlatform::StartBannerAutoRefresh(const std::string& unitId) {
    SetAutoRefresh(unitId, true);
}
void MediationPlatform::StopBannerAutoRefresh(const std::string& unitId) {
    SetAutoRefresh(unitId, false);
}
void MediationPlatform::LoadBanner(const std::string& unitId) {
    LoadView(unitId);
}
bool MediationPlatform::IsBannerShowing(const std::string& unitId) {
    // Looks in the map directly because FindView logs a warning for each unknown id, which would
    // fill the log when this is polled.
    auto& views = MediationState::Get().views;
    auto it = views.find(unitId);
    return it != views.end() && it->second.visible && it->second.loaded;
}
AdViewPosition MediationPlatform::BannerPosition(const std::string& unitId) {
    auto& views = MediationState::Get().views;
    auto it = views.find(unitId);
    // An id without a view reports the default position instead of failing.
    return it == views.end() ? AdViewPosition::BottomCenter : it->second.position;
}

void MediationPlatform::CreateMRec(const std::string& unitId, AdViewPosition position) {
    // Medium rectangles live in the same map as banners, so the two need different ids: creating
    // one under the other's id replaces it. The stored format decides which events are raised and
    // whose settings apply.
    CreateView(AdFormat::MediumRectangle, unitId, position);
}
void MediationPlatform::ShowMRec(const std::string& unitId) {
    SetVisible(unitId, true);
}
void MediationPlatform::HideMRec(const std::string& unitId) {
    SetVisible(unitId, false);
}
void MediationPlatform::DestroyMRec(const std::string& unitId) {
    MediationState::Get().views.erase(unitId);
}
void MediationPlatform::UpdateMRecPosition(const std::string& unitId, AdViewPosition position) {
    // The banner versions of this and of the showing query work for both kinds, since they look
    // only at the id.
    UpdateBannerPosition(unitId, position);
}
void MediationPlatform::StartMRecAutoRefresh(const std::string& unitId) {
    SetAutoRefresh(unitId, true);
}
void MediationPlatform::StopMRecAutoRefresh(const std::string& unitId) {
    SetAutoRefresh(unitId, false);
}
void MediationPlatform::LoadMRec(const std::string& unitId) {
    LoadView(unitId);
}
bool MediationPlatform::IsMRecShowing(const std::string& unitId) {
    return IsBannerShowing(unitId);
}

void MediationPlatform::ClickAdView(const std::string& unitId) {
    AdViewUnit* view = FindView(unitId);
    // Only a view that is on screen with an ad in it can be tapped.
    if (!view || !view->visible || !view->loaded) {
        return;
    }
    const AdInfo info = InfoFor(unitId, view->format);
    // One action raises the whole tap in order, so `expanded` is followed by `collapsed` in the
    // same frame.
    AdSimulation::Get().Schedule(0.0, [format = view->format, unitId, info] {
        ViewEventsOf(format).clicked.Invoke(unitId, info);
        ViewEventsOf(format).expanded.Invoke(unitId, info);
        ViewEventsOf(format).collapsed.Invoke(unitId, info);
    });
}

}  // namespace Engine::AdSdk
