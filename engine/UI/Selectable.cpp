/*
 * Decides whether a control accepts input and blends its target graphic between the normal,
 * pressed and disabled looks. Pointer events change the pressed flag, currentState() ranks
 * disabled above pressed, and ShowState() records where a fade starts and ends. Update() advances
 * that fade and also polls the state, which is how a change made through SetInteractable() or a
 * canvas group reaches the screen. Awake() stores the base scale that the scale transition later
 * multiplies.
 */
#include "engine/UI/Selectable.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/UI/CanvasGroup.h"

namespace Engine::UI {

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // The walk up the parents runs only when one of these versions differs from the one stored
    // with the list, since this method is called every Update().
    const std::uint64_t hierarchy = World::Current().hierarchyVersion();
    const std::uint64_t structure = structureVersion();
    if (hierarchy != groupsHierarchy_ || structure != groupsStructure_) {
        groups_.clear();
        for (const GameObject* object = gameObject(); object; object = object->parentObject()) {
            for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
                if (group->isActiveAndEnabled()) {
                    groups_.push_back(group);
                }
            }
        }
        groupsHierarchy_ = hierarchy;
        groupsStructure_ = structure;
    }
    // Nearest group first. A group's own flag is tested before ignoreParentGroups(), so a blocking
    // group that ignores its parents still blocks.
    for (const CanvasGroup* group : groups_) {
        if (!group->interactable()) {
            return false;
        }
        if (group->ignoreParentGroups()) {
            return true;
        }
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    if (IsInteractable()) {
        pressed_ = true;
        ShowState(currentState(), false);
    }
}

// Clears the flag without asking IsInteractable(), so a control disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pressed_ = false;
    ShowState(currentState(), false);
}

void Selectable::Awake() {
    if (!targetGraphic_) {
        targetGraphic_ = GetComponent<Graphic>();
    }
    baseScale_ = transform()->localScale();
}

void Selectable::OnEnable() {
    UiBehaviour::OnEnable();
    ShowState(currentState(), true);
}

void Selectable::OnDisable() {
    UiBehaviour::OnDisable();
    // A release may not arrive while disabled, so the press is dropped here and the tint and scale
    // go back to neutral.
    pressed_ = false;
    if (Graphic* graphic = targetGraphic_.Get()) {
        graphic->SetTintColor(glm::vec4(1.0f));
    }
    if (transition_ == Transition::Scale) {
        transform()->SetLocalScale(baseScale_);
    }
    scaleNow_ = 1.0f;
}

void Selectable::Update() {
    const State state = currentState();
    if (state != shown_) {
        ShowState(state, false);
    }
    const float duration = colors_.fadeDuration;
    // ShowState() sets the elapsed time to the full duration for an instant change, so that case
    // also stops here.
    if (fadeElapsed_ >= duration) {
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    // With a 0.1 s fade and 0.025 s elapsed, t is 0.25; the cap keeps a long frame from
    // overshooting the target.
    const float t = duration > 0.0f ? std::min(1.0f, fadeElapsed_ / duration) : 1.0f;
    if (Graphic* graphic = targetGraphic_.Get(); graphic && transition_ != Transition::None) {
        graphic->SetTintColor(tintFrom_ + (tintTo_ - tintFrom_) * t);
    }
    if (transition_ == Transition::Scale) {
        scaleNow_ = scaleFrom_ + (scaleTo_ - scaleFrom_) * t;
        transform()->SetLocalScale(baseScale_ * glm::vec3(scaleNow_, scaleNow_, 1.0f));
    }
}

void Selectable::ShowState(State state, bool instant) {
    shown_ = state;
    glm::vec4 tint = colors_.normalColor;
    float scale = 1.0f;
    switch (state) {
        case State::Pressed:
            // The scale transition presses by shrinking; it keeps the normal colour.
            if (transition_ == Transition::Scale) {
                scale = pressedScale_;
            } else {
                tint = colors_.pressedColor;
            }
            break;
        case State::Disabled:
            tint = colors_.disabledColor;
            break;
        case State::Normal:
            break;
    }
    tint = glm::clamp(tint * colors_.colorMultiplier, 0.0f, 1.0f);
    Graphic* graphic = targetGraphic_.Get();
    // Starting from the tint and scale now on screen lets a fade interrupted halfway turn back
    // without a jump.
    tintFrom_ = graphic ? graphic->tintColor() : tint;
    tintTo_ = tint;
    scaleFrom_ = scaleNow_;
    scaleTo_ = scale;
    fadeElapsed_ = 0.0f;
    if (instant || colors_.fadeDuration <= 0.0f) {
        fadeElapsed_ = colors_.fadeDuration;
        if (graphic && transition_ != Transition::None) {
            graphic->SetTintColor(tint);
        }
        if (transition_ == Transition::Scale) {
            scaleNow_ = scale;
            transform()->SetLocalScale(baseScale_ * glm::vec3(scale, scale, 1.0f));
        }
    }
}

}  // namespace Engine::UI
