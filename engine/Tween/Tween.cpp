/*
 * Implements the tween handle: option setters, control calls, generic value tweens, and bulk
 * operations on the current world's tweens. Launch gives the core to the TweenSystem and keeps
 * only a weak reference, which each handle call locks first; once the core is gone, setters still
 * return the handle but change nothing. The static calls by target, id or all pass a predicate to
 * the TweenSystem and return early when there is no current world. Timing and callbacks are
 * carried out by the core, using the fields written here.
 */
#include "engine/Tween/Tween.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Object.h"
#include "engine/Core/World.h"
#include "engine/Tween/SequenceCore.h"
#include "engine/Tween/TweenCore.h"
#include "engine/Tween/TweenSystem.h"
#include "engine/Tween/ValueTween.h"

namespace Engine {

Tween Tween::Launch(std::shared_ptr<detail::TweenCore> core) {
    // The weak reference must be taken before the move, which leaves core empty. From then on the
    // handle does not keep the tween alive.
    std::weak_ptr<detail::TweenCore> weak = core;
    TweenSystem::Current().Add(std::move(core));
    return Tween(std::move(weak));
}

// --- Options -------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Lock()) {
        c->ease = ease;
        // The core prefers a curve whenever one is set, so a leftover curve would hide the ease
        // just chosen.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    if (auto c = Lock()) {
        // The stored ease is left as it was; the curve overrides it until SetEase(Ease) clears the
        // curve.
        c->curve = std::move(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Lock()) {
        // The core subtracts the delay from its position to find the current pass, so changing it
        // while the tween runs shifts the pass and the value.
        c->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto c = Lock()) {
        // Any negative count means endless and zero is raised to one pass: -5 becomes -1, 0
        // becomes 1, 3 stays 3.
        c->loops = count < 0 ? -1 : std::max(1, count);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto c = Lock()) {
        c->realTime = realTime;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Lock()) {
        c->relative = relative;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto c = Lock()) {
        // Until it starts, a speed-based tween reports no pass length, because its duration field
        // still holds a speed.
        if (c->parent) {
            Log::Error("Tween::SetSpeedBased: not inside a sequence");
        } else if (!c->started) {
            // Accepted only before the start, when the core turns the speed into seconds: a
            // duration of 5 over a distance of 20 becomes 4. After that the field holds real
            // seconds and the flag must not change its meaning.
            c->speedBased = speedBased;
        }
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto c = Lock()) {
        c->id = std::move(id);
    }
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto c = Lock()) {
        // The slot is stored instead of the object pointer because it can still be checked after
        // the object is destroyed. Null removes the target, and the tween then never counts as
        // having a dead one.
        c->targetSlot = target ? target->slot() : nullptr;
    }
    return *this;
}

Tween& Tween::Pause() {
    if (auto c = Lock()) {
        c->paused = true;
    }
    return *this;
}

Tween& Tween::Play() {
    if (auto c = Lock()) {
        c->paused = false;
    }
    return *this;
}

Tween& Tween::OnStart(Action callback) {
    // The core runs the callbacks inside a try block, so a std::exception thrown by one is logged
    // and the tween carries on.
    if (auto c = Lock()) {
        c->onStart = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(Action callback) {
    if (auto c = Lock()) {
        c->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(Action callback) {
    if (auto c = Lock()) {
        c->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(Action callback) {
    if (auto c = Lock()) {
        c->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(Action callback) {
    if (auto c = Lock()) {
        // The core marks itself killed before calling this, so a Kill made from inside the
        // callback returns at once.
        c->onKill = std::move(callback);
    }
    return *this;
}

// --- Control -------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (auto c = Lock()) {
        if (c->parent) {
            Log::Error("Tween::Kill: this tween belongs to a sequence; kill the sequence");
            return;
        }
        // The locked pointer c keeps the core alive until this call returns, even if a callback
        // makes the system drop the tween.
        c->Kill(complete);
    }
}

void Tween::Complete() {
    if (auto c = Lock()) {
        if (c->parent) {
            Log::Error("Tween::Complete: this tween belongs to a sequence; complete the sequence");
            return;
        }
        // Completing is a kill with the end applied first, so OnKill runs as well, after
        // OnComplete.
        c->Kill(true);
    }
}

bool Tween::IsActive() const {
    const auto c = Lock();
    if (!c || c->killed) {
        return false;
    }
    // A tween inside a sequence is also inactive once its sequence has been killed, even if its
    // own flag was never set.
    return !c->parent || !c->parent->killed;
}

bool Tween::IsPlaying() const {
    const auto c = Lock();
    // IsActive is false for an expired handle, and the short circuit then keeps c from being
    // dereferenced.
    return IsActive() && !c->paused;
}

float Tween::Duration() const {
    const auto c = Lock();
    // Before the start, a speed-based tween's duration field is a speed, so 0 is returned rather
    // than a misleading number of seconds.
    return c && !(c->speedBased && !c->started) ? c->duration : 0.0f;
}

float Tween::Elapsed() const {
    const auto c = Lock();
    // The position runs on across passes: with a delay of 1 and passes of 2 seconds, the middle of
    // the third pass is 1 + 4 + 1 = 6.
    return c ? static_cast<float>(c->position) : 0.0f;
}

// --- Generic values ------------------------------------------------------------------------

template <TweenValue T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    auto core = std::make_shared<detail::ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = endValue;
    core->duration = std::max(0.0f, duration);
    // The core is filled in completely before it is handed over, and its getter is not called
    // here.
    return Launch(std::move(core));
}

template <TweenValue T>
Tween Tween::Value(T from, T to, float duration,
                   std::type_identity_t<std::function<void(T)>> setter) {
    // The getter returns a captured constant, so the tween starts at from whatever the setter's
    // destination holds.
    return To<T>([from] { return from; }, std::move(setter), to, duration);
}

// The template bodies are in this source file, so other sources can link only against the types
// instantiated here. A new type needs a line for To and for Value, plus the matching extern
// declarations in the header.
template Tween Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tween::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                    glm::vec2, float);
template Tween Tween::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                    glm::vec3, float);
template Tween Tween::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                    glm::vec4, float);
template Tween Tween::To<glm::quat>(std::function<glm::quat()>, std::function<void(glm::quat)>,
                                    glm::quat, float);
template Tween Tween::Value<float>(float, float, float, std::function<void(float)>);
template Tween Tween::Value<glm::vec2>(glm::vec2, glm::vec2, float, std::function<void(glm::vec2)>);
template Tween Tween::Value<glm::vec3>(glm::vec3, glm::vec3, float, std::function<void(glm::vec3)>);
template Tween Tween::Value<glm::vec4>(glm::vec4, glm::vec4, float, std::function<void(glm::vec4)>);
template Tween Tween::Value<glm::quat>(glm::quat, glm::quat, float, std::function<void(glm::quat)>);

// --- By target, id, or all -----------------------------------------------------------------

namespace {

bool TargetsOrContains(const detail::TweenCore& tween, const Object* target) {
    if (tween.Targets(target)) {
        return true;
    }
    const auto* sequence = dynamic_cast<const detail::SequenceCore*>(&tween);
    // A sequence with its own target answers only for that one. Without one, it matches if any
    // child animates the target, and the match then stands for the whole sequence, its other
    // children included.
    return sequence && !sequence->HasTarget() && sequence->AnyChildTargets(target);
}

// Tests the object itself and then its components, stopping at the first match, so a sequence that
// touches several components still matches once.
bool TargetsPartOf(const detail::TweenCore& tween, const GameObject* object) {
    if (TargetsOrContains(tween, object)) {
        return true;
    }
    for (const auto& component : object->components()) {
        if (TargetsOrContains(tween, component.get())) {
            return true;
        }
    }
    return false;
}

}  // namespace

int Tween::Kill(const Object* target, bool complete) {
    // The world check comes before TweenSystem::Current, so a call made with no world, such as
    // during shutdown, returns 0.
    if (!target || !World::HasCurrent()) {
        return 0;
    }
    return TweenSystem::Current().KillWhere(
        [target](const detail::TweenCore& t) { return TargetsOrContains(t, target); }, complete);
}

int Tween::KillObject(const GameObject* object, bool complete) {
    if (!object || !World::HasCurrent()) {
        return 0;
    }
    return TweenSystem::Current().KillWhere(
        [object](const detail::TweenCore& t) { return TargetsPartOf(t, object); }, complete);
}

int Tween::KillById(std::string_view id, bool complete) {
    if (!World::HasCurrent()) {
        return 0;
    }
    // Ids must match exactly and in full: "hud" does not match "hud2". Every tween sharing the id
    // is selected.
    return TweenSystem::Current().KillWhere([id](const detail::TweenCore& t) { return t.id == id; },
                                            complete);
}

int Tween::KillAll(bool complete) {
    if (!World::HasCurrent()) {
        return 0;
    }
    return TweenSystem::Current().KillWhere([](const detail::TweenCore&) { return true; },
                                            complete);
}

int Tween::Complete(const Object* target) {
    return Kill(target, true);
}

bool Tween::IsTweening(const Object* target) {
    if (!target || !World::HasCurrent()) {
        return false;
    }
    // Uses the same test as Kill(target), so an untargeted sequence that animates the object
    // counts here too.
    return TweenSystem::Current().CountWhere(
               [target](const detail::TweenCore& t) { return TargetsOrContains(t, target); }) > 0;
}

bool Tween::IsTweeningId(std::string_view id) {
    if (!World::HasCurrent()) {
        return false;
    }
    return TweenSystem::Current().CountWhere(
               [id](const detail::TweenCore& t) { return t.id == id; }) > 0;
}

int Tween::ActiveCount() {
    return World::HasCurrent() ? TweenSystem::Current().activeCount() : 0;
}

}  // namespace Engine
