/*
 * Drives the coroutines that components start, keeping one heap record per routine. Start runs a
 * routine at once up to its first wait; from then on Tick asks Ready about the wait held in the
 * leaf's promise and calls Resume when it is over. The stop calls go through Finish, which marks
 * the record and frees the coroutine frame unless its body is executing. Finished records stay in
 * the list until Compact removes them at the end of the outermost Tick.
 */
#include "engine/Core/RoutineScheduler.h"

#include <algorithm>

#include "engine/Core/Component.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/TypeName.h"
#include "engine/Core/World.h"

namespace Engine {
namespace {
// Waits end when the clock is within this much of the target, so sums of frame times that
// round just under the target do not cost an extra frame.
constexpr double kClockTolerance = 1e-6;
}  // namespace

namespace RoutineClock {
double GameTime() {
    return World::Current().time().time;
}
double RealTime() {
    return World::Current().time().realtimeSinceStartup;
}
std::uint64_t Frame() {
    return World::Current().time().frameCount;
}
}  // namespace RoutineClock

// Coroutine handles do not own their frames, so those still suspended are destroyed by hand.
RoutineScheduler::~RoutineScheduler() {
    for (auto& state : routines_) {
        if (state->root) {
            state->root.destroy();
            state->root = {};
        }
    }
}

// Returns 0 for an invalid routine; real ids count up from 1, so 0 can stand for no routine.
RoutineId RoutineScheduler::Start(Component* owner, Routine routine, std::string_view name) {
    if (!routine.valid()) {
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    state->name = std::string(name);
    state->root = routine.Release();
    state->leaf = state->root;
    state->root.promise().state = state.get();
    // The record is on the heap, so this reference holds even if the routine starts others during
    // Resume and the vector reallocates.
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    const RoutineId id = ref.id;
    Resume(ref);  // runs up to the first wait, as a started routine does
    return id;
}

// A routine may stop itself from its own body. Destroying a coroutine that is executing is
// undefined, so then only the flag is set and Resume frees the frame once control returns.
void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) {
        return;
    }
    state.finished = true;
    if (!state.running && state.root) {
        state.root.destroy();
        state.root = {};
        state.leaf = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& state : routines_) {
        if (state->id == id) {
            Finish(*state);
        }
    }
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
    for (auto& state : routines_) {
        if (state->owner == owner && state->name == name) {
            Finish(*state);
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& state : routines_) {
        if (state->owner == owner) {
            Finish(*state);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const auto& s) { return s->id == id && !s->finished; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& s) { return !s->finished; }));
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, bool endOfFrame) const {
    if (p.wait == RoutineWait::EndOfFrame) {
        return endOfFrame;
    }
    if (endOfFrame || time_.frameCount <= p.frame) {
        return false;
    }
    switch (p.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Seconds:
            return time_.time + kClockTolerance >= p.until;
        case RoutineWait::Realtime:
            return time_.realtimeSinceStartup + kClockTolerance >= p.until;
        case RoutineWait::Until:
            return p.predicate(p.predicateContext);
        case RoutineWait::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    // Clears the wait just served, so it is not left on the promise for the next Ready call.
    state.leaf.promise().wait = RoutineWait::None;
    state.leaf.resume();
    state.running = false;
    // Tests the root, since an inner coroutine can end while the outer one goes on.
    if (state.root.done()) {
        if (state.root.promise().error) {
            try {
                std::rethrow_exception(state.root.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine '{}' of {} failed: {}", state.name,
                           state.owner ? DemangledName(typeid(*state.owner)) : "?", e.what());
            }
        }
        state.finished = true;
    }
    if (state.finished && state.root) {
        state.root.destroy();
        state.root = {};
        state.leaf = {};
    }
}

void RoutineScheduler::Tick(bool endOfFrame) {
    ++walking_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        // A running record here means this Tick was called from inside that routine, which must
        // not be re-entered.
        if (state.finished || state.running) {
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(state.leaf.promise(), endOfFrame);
        } catch (const std::exception& e) {
            Log::Error("Routine '{}' wait condition failed: {}", state.name, e.what());
            Finish(state);
            continue;
        }
        if (ready) {
            Resume(state);
        }
    }
    --walking_;
    // A nested walk must not compact, or the indexes of the outer walk would shift.
    if (walking_ == 0) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const auto& s) { return s->finished && !s->running && !s->root; });
}

}  // namespace Engine
