#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Core/Delegate.h"
#include "engine/Core/Object.h"
#include "engine/Easing/Ease.h"
#include "engine/Easing/EaseCurve.h"
#include "engine/Tween/TweenTypes.h"

namespace Engine::detail {

class SequenceCore;

// The timeline of one tween or sequence, shared by the handles (weakly) and by the tween system or
// the owning sequence (strongly). Positions are seconds since the tween was first stepped, its
// delay included. Main thread only.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- Options (set before the first step) ---
    float duration = 0.0f;  // seconds per loop; units per second while speedBased and not started
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::optional<EaseCurve> curve;  // replaces `ease` when set
    bool realTime = false;
    bool relative = false;
    bool speedBased = false;
    bool paused = false;
    std::string id;
    std::shared_ptr<ObjectSlot> targetSlot;  // empty: no target
    Action onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- State ---
    SequenceCore* parent = nullptr;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool skipFirstDelta = false;  // created in a frame before its tween step: that step adds 0 s
    double position = 0.0;

    // The target is gone (freed or being destroyed); tweens without a target are always alive.
    bool IsTargetDead() const;
    bool HasTarget() const { return static_cast<bool>(targetSlot); }
    bool Targets(const Object* object) const;

    // delay + duration × loops; infinite for endless loops (unknown durations count as 0).
    double FullDuration() const;

    // Moves to `target` seconds (clamped to [0, FullDuration]), applying the value there and
    // calling, in this order, OnStart (first time past the delay), OnUpdate, OnStepComplete for
    // each loop end passed going forward, OnComplete when the end is reached going forward.
    void Goto(double target);
    // Jumps to the end (the end of the current loop for endless loops) and completes.
    void Complete();
    // Stops for good; with `complete`, completes first. OnKill runs either way.
    void Kill(bool complete);
    // Stops for good without any callback (dead target, world teardown).
    void KillQuietly() { killed = true; }

protected:
    // Reads start values when the delay has passed; may set `duration` from the speed.
    virtual void Begin() = 0;
    // Applies the tween at loop-local time `to` (seconds in [0, duration], loop direction already
    // applied); `from` is where the previous render of this loop pass left off.
    virtual void Render(double from, double to) = 0;
    // Distance the tween covers (speed-based tweens: duration = distance / speed).
    virtual double Distance() const { return 0.0; }
    // Eased progress of loop-local time `local` (1 for zero-length tweens).
    float Eased(double local) const;

    void Fire(const Action& callback, const char* name);

private:
    void RenderPass(int loop, double from, double to);

    int renderedLoop_ = -1;  // -1: nothing rendered yet
    double renderedLocal_ = 0.0;
    int passesEnded_ = 0;  // passes whose end OnStepComplete has announced
};

}  // namespace Engine::detail
