#include "engine/Tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/Core/Log.h"
#include "engine/Tween/TweenDefaults.h"

namespace Engine::detail {
namespace {

// Loop ends passed in one step beyond this many are not rendered one by one (endless short loops
// after a long frame); their OnStepComplete calls still run.
constexpr int kMaxRenderedPasses = 4;

}  // namespace

TweenCore::TweenCore() {
    const TweenDefaults& d = TweenDefaults::Get();
    ease = d.ease;
    loopType = d.loopType;
    realTime = d.realTime;
}

bool TweenCore::IsTargetDead() const {
    if (!targetSlot) {
        return false;
    }
    return !targetSlot->object || targetSlot->object->isDestroying();
}

bool TweenCore::Targets(const Object* object) const {
    return object && targetSlot && targetSlot.get() == object->slot().get();
}

double TweenCore::FullDuration() const {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    const double perLoop = speedBased && !started ? 0.0 : std::max(0.0f, duration);
    return std::max(0.0f, delay) + perLoop * std::max(1, loops);
}

float TweenCore::Eased(double local) const {
    if (duration <= 0.0f) {
        return 1.0f;
    }
    const float t = static_cast<float>(std::clamp(local / duration, 0.0, 1.0));
    return curve ? curve->Evaluate(t) : ApplyEase(ease, t);
}

void TweenCore::Fire(const Action& callback, const char* name) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("Exception in tween {} callback{}{}: {}", name, id.empty() ? "" : " of ", id,
                   e.what());
    }
}

void TweenCore::RenderPass(int loop, double from, double to) {
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        Render(duration - from, duration - to);
    } else {
        Render(from, to);
    }
}

void TweenCore::Goto(double requested) {
    if (killed) {
        return;
    }
    requested = std::max(0.0, requested);
    bool firstStart = false;
    if (!started && requested >= delay) {
        started = true;
        firstStart = true;
        Begin();
        if (speedBased) {
            const double speed = duration;
            duration = speed > 0.0 ? static_cast<float>(Distance() / speed) : 0.0f;
            if (speed <= 0.0) {
                Log::Error("Tween{}{}: speed must be positive", id.empty() ? "" : " ", id);
            }
        }
        Fire(onStart, "OnStart");
        if (killed) {
            return;
        }
    }
    const double target = std::min(requested, FullDuration());
    if (target == position && renderedLoop_ >= 0) {
        return;
    }
    const double previous = position;
    position = target;

    const bool endless = loops < 0;
    const int loopCount = endless ? std::numeric_limits<int>::max() : std::max(1, loops);
    const double d = duration;
    int loop = 0;
    double local = 0.0;
    bool done = false;
    if (target < delay) {
        // Waiting; a sequence moving back into the delay puts the start value back.
        if (renderedLoop_ < 0) {
            return;
        }
    } else if (d <= 0.0) {
        // Zero length: one pass that is over at once.
        done = true;
    } else {
        const double t = target - delay;
        const double passes = std::floor(t / d);
        if (!endless && passes >= loopCount) {
            loop = loopCount - 1;
            local = d;
        } else {
            loop = static_cast<int>(std::min(passes, double(std::numeric_limits<int>::max() - 1)));
            local = t - loop * d;
            if (local <= 0.0 && loop > 0) {
                // Exactly on a loop end: the end of the pass that just finished.
                --loop;
                local = d;
            }
        }
        done = !endless && loop == loopCount - 1 && local >= d;
    }

    // Render the way from the last rendered pass to this one.
    if (renderedLoop_ < 0 || loop > renderedLoop_) {
        int first = std::max(0, loop - kMaxRenderedPasses);
        if (renderedLoop_ >= 0) {
            RenderPass(renderedLoop_, renderedLocal_, d);
            first = std::max(renderedLoop_ + 1, first);
        }
        for (int pass = first; pass < loop; ++pass) {
            RenderPass(pass, 0.0, d);
        }
        RenderPass(loop, 0.0, local);
    } else if (loop < renderedLoop_) {
        // Backwards across loop ends (only a sequence moves a tween back).
        RenderPass(renderedLoop_, renderedLocal_, 0.0);
        RenderPass(loop, d, local);
    } else {
        RenderPass(loop, renderedLocal_, local);
    }
    renderedLoop_ = loop;
    renderedLocal_ = local;
    if (killed) {
        return;
    }

    Fire(onUpdate, "OnUpdate");
    // A pass has ended once its end is reached (not when the next one begins).
    const int passesEnded =
        target < delay ? 0 : (done || (d > 0.0 && local >= d) ? loop + 1 : loop);
    const bool forward = target >= previous || firstStart;
    if (forward) {
        for (int i = passesEnded - passesEnded_; i > 0 && !killed; --i) {
            Fire(onStepComplete, "OnStepComplete");
        }
    }
    passesEnded_ = passesEnded;
    if (!done) {
        completed = false;
    } else if (!completed && forward && !killed) {
        completed = true;
        Fire(onComplete, "OnComplete");
    }
}

void TweenCore::Complete() {
    if (killed || completed) {
        return;
    }
    if (loops >= 0) {
        Goto(FullDuration());
        return;
    }
    // Endless: finish the current pass as if it were the last one.
    if (!started) {
        Goto(delay);
        if (killed) {
            return;
        }
    }
    const double d = std::max(0.0f, duration);
    const double t = std::max(0.0, position - delay);
    const double loopEnd = d > 0.0 ? (std::floor(t / d) + 1.0) * d : 0.0;
    loops = d > 0.0 ? static_cast<int>(loopEnd / d + 0.5) : 1;
    Goto(delay + loopEnd);
}

void TweenCore::Kill(bool complete) {
    if (killed) {
        return;
    }
    if (complete) {
        Complete();
    }
    if (killed) {
        return;
    }
    killed = true;
    Fire(onKill, "OnKill");
}

}  // namespace Engine::detail
