/*
 * Implements an on/off switch and the group that keeps its members exclusive. State changes pass
 * through Toggle::Set, which updates the flag, lets the group turn the others off, refreshes the
 * graphics and then raises the event. The group calls back into Set on the other members, so each
 * one updates its own look. Both sides hold Refs and check them before use.
 */
#include "engine/UI/Toggle.h"

#include <algorithm>

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Ends repeated calls early, so setting the current state raises no event.
    if (isOn_ == on) {
        return;
    }
    // Stored before the group and listeners run, so they already see the new state. The other
    // toggles' events come before this one's.
    isOn_ = on;
    if (on) {
        if (ToggleGroup* group = group_.Get()) {
            group->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphics();
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphics();
}

void Toggle::SetOffGraphic(Graphic* graphic) {
    offGraphic_ = graphic;
    ShowGraphics();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->Remove(this);
    }
    // The old group is left first; rejoining the same group just moves the toggle to the end of
    // its list.
    group_ = group;
    if (group) {
        group->Add(this);
        if (isOn_) {
            group->NotifyToggleOn(this, true);
        }
    }
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!IsInteractable()) {
        return;
    }
    const ToggleGroup* group = group_.Get();
    if (isOn_ && group && !group->allowSwitchOff()) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphics();
}

void Toggle::ShowGraphics() {
    if (Graphic* on = graphic_.Get()) {
        on->SetEnabled(isOn_);
    }
    if (Graphic* off = offGraphic_.Get()) {
        off->SetEnabled(!isOn_);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* toggle = ref.Get(); toggle && toggle->isOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    // ActiveToggles returns a separate vector, so a handler that changes toggles_ does not disturb
    // this iteration.
    for (Toggle* toggle : ActiveToggles()) {
        toggle->SetIsOn(false);
    }
    allowSwitchOff_ = allow;
}

void ToggleGroup::Add(Toggle* toggle) {
    // Drops expired references on each join, so the list does not collect them.
    std::erase_if(toggles_, [](const Ref<Toggle>& ref) { return !ref; });
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::Remove(Toggle* toggle) {
    std::erase_if(toggles_,
                  [toggle](const Ref<Toggle>& ref) { return !ref || ref.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* other : ActiveToggles()) {
        if (other != toggle) {
            if (notify) {
                other->SetIsOn(false);
            } else {
                other->SetIsOnWithoutNotify(false);
            }
        }
    }
}

}  // namespace Engine::UI
