#pragma once

#include <vector>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Selectable.h"

namespace Engine::UI {

class ToggleGroup;

// An on/off switch: a click flips it (unless its group keeps it on). `graphic` is shown while
// on, `offGraphic` (optional) while off; both by enabling and disabling those graphics.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Changes the state and calls onValueChanged (when it changed).
    void SetIsOn(bool on);
    // Changes the state and its look without calling anyone (loading saved settings).
    void SetIsOnWithoutNotify(bool on);
    Event<bool> onValueChanged;

    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);
    Graphic* offGraphic() const { return offGraphic_.Get(); }
    void SetOffGraphic(Graphic* graphic);

    ToggleGroup* group() const { return group_.Get(); }
    // Joins a group (or leaves with nullptr); joining while on turns the others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphics();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<Graphic> offGraphic_;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on; without allowSwitchOff a toggle that is on cannot be
// clicked off (it stays on until another is picked).
class ToggleGroup : public UiBehaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off (each calls its onValueChanged).
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    // `toggle` turned on: the others go off.
    void NotifyToggleOn(Toggle* toggle, bool notify);
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace Engine::UI
