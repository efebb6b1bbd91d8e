/*
 * Covers and uncovers the screen with animator states, and fills a progress bar for the second
 * transition type. ActiveLoading stores a callback and plays the cover state; an animation event
 * later runs that callback. DisableLoading does the same for uncovering, using the type remembered
 * from the last cover, and its end event returns the animator to idle. The bar runs on its own
 * tween with its own callback.
 */
#include "game/Canvas/LoadingTransitionFX.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/Log.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

using Engine::Action;
using Engine::UI::RectTransform;

namespace {

RectTransform* BarRect(const Engine::Ref<Engine::UI::Image>& image) {
    Engine::UI::Image* bar = image.Get();
    return bar ? dynamic_cast<RectTransform*>(bar->transform()) : nullptr;
}

// Empties the slot before calling, because the callback may start another transition that stores a
// new callback in the same slot; clearing afterwards would erase it. A repeated event then finds
// nothing to run.
void RunOnce(Action& callback) {
    Action call = std::move(callback);
    callback = nullptr;
    if (call) {
        call();
    }
}

}  // namespace

void LoadingTransitionFX::Awake() {
    SingletonComponent::Awake();
    if (gameObject()->isDestroying()) {
        return;
    }
    if (!animator) {
        animator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    }
    // The bar's laid-out size counts as full, so it has to be read before ResetBar first sets the
    // width to zero.
    if (RectTransform* bar = BarRect(fillProgressImage)) {
        sizeFill = {bar->rect().width, bar->rect().height};
    }
    if (Engine::Animator* machine = animator.Get()) {
        // The names must equal the events in the animation clips, as the end callbacks are run
        // from these two handlers.
        machine->AddEventHandler("EndLoadingInAnimEvent",
                                 Action::Bind(this, &LoadingTransitionFX::EndLoadingInAnimEvent));
        machine->AddEventHandler("EndLoadingOutAnimEvent",
                                 Action::Bind(this, &LoadingTransitionFX::EndLoadingOutAnimEvent));
    } else {
        Engine::Log::Warning("LoadingTransitionFX on {} has no animator", name());
    }
}

const std::string& LoadingTransitionFX::CoverState(TransitionType type) const {
    switch (type) {
        case TransitionType::Type1:
            return nameAnimInType1;
        case TransitionType::Type2:
            return nameAnimInType2;
        case TransitionType::Type3:
            break;
    }
    // Reached for Type3 and also for a number outside the enum, so a state name is always
    // returned.
    return nameAnimInType3;
}

const std::string& LoadingTransitionFX::UncoverState(TransitionType type) const {
    switch (type) {
        case TransitionType::Type1:
            return nameAnimOutType1;
        case TransitionType::Type2:
            return nameAnimOutType2;
        case TransitionType::Type3:
            break;
    }
    return nameAnimOutType3;
}

void LoadingTransitionFX::ResetBar() {
    if (RectTransform* bar = BarRect(fillProgressImage)) {
        // A fill still running would write its own width over the reset on its next step.
        Engine::Tween::Kill(bar);
        bar->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal, 0.0f);
        bar->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, sizeFill.y);
    }
}

void LoadingTransitionFX::ActiveLoading(TransitionType type, Action callBack) {
    // Stored before Play so the callback is in place when the end event arrives. A callback still
    // waiting from an earlier cover is replaced and not run.
    callBackEndAnimInEvent = std::move(callBack);
    transitionType = type;
    if (type == TransitionType::Type2) {
        ResetBar();
    }
    if (Engine::Animator* machine = animator.Get()) {
        machine->Play(CoverState(type), 0.0f);
    }
}

void LoadingTransitionFX::DisableLoading(Action callBack) {
    callBackEndAnimOutEvent = std::move(callBack);
    // Empties the bar before the uncover state starts, so the filled width from the cover is not
    // kept.
    if (transitionType == TransitionType::Type2) {
        ResetBar();
    }
    if (Engine::Animator* machine = animator.Get()) {
        machine->Play(UncoverState(transitionType), 0.0f);
    }
}

void LoadingTransitionFX::TransitionType1(Action callBackEndAnimIn) {
    ActiveLoading(TransitionType::Type1, std::move(callBackEndAnimIn));
}

void LoadingTransitionFX::TransitionType3(Action callBackEndAnimIn) {
    ActiveLoading(TransitionType::Type3, std::move(callBackEndAnimIn));
}

// The cover animation and the fill run side by side and end independently, so callers must not
// rely on the order of the two callbacks. ActiveLoading comes first because it resets the bar,
// which would kill a fill already started.
void LoadingTransitionFX::TransitionType2(float percent, float speed, Action callBackEndFill,
                                          Action callBackEndAnimIn) {
    ActiveLoading(TransitionType::Type2, std::move(callBackEndAnimIn));
    FillLoading(percent, speed, std::move(callBackEndFill));
}

// `percent` is a fraction of the full width and `speed` is width units per second. With a full
// width of 400, a percent of 0.5 and a speed of 100, an empty bar grows to 200 in two seconds. The
// fill starts from the current width, so successive calls continue from where the bar stands.
void LoadingTransitionFX::FillLoading(float percent, float speed, Action callBack) {
    RectTransform* bar = BarRect(fillProgressImage);
    if (!bar) {
        // Without a bar the fill counts as finished at once, so a caller waiting for it still goes
        // on.
        if (callBack) {
            callBack();
        }
        return;
    }
    Engine::Tween::Kill(bar);
    // The tween's functions hold this reference and test it, since the bar can be destroyed while
    // the fill is running.
    Engine::Ref<RectTransform> target(bar);
    Engine::Tween::To<float>([target]() { return target ? target->rect().width : 0.0f; },
                             [target](float width) {
                                 if (target) {
                                     target->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal,
                                                                       width);
                                 }
                             },
                             percent * sizeFill.x, speed)
        .SetSpeedBased()
        .SetEase(Engine::Ease::InOutQuad)
        .SetRealTime()
        .SetTarget(bar)
        .OnComplete(std::move(callBack));
}

void LoadingTransitionFX::EndLoadingInAnimEvent() {
    RunOnce(callBackEndAnimInEvent);
}

void LoadingTransitionFX::EndLoadingOutAnimEvent() {
    RunOnce(callBackEndAnimOutEvent);
    if (Engine::Animator* machine = animator.Get()) {
        machine->Play(nameAnimIdle, 0.0f);
    }
}

// Current width in rect units, not a fraction; zero when there is no bar.
float LoadingTransitionFX::fillWidth() const {
    const RectTransform* bar = BarRect(fillProgressImage);
    return bar ? bar->rect().width : 0.0f;
}
