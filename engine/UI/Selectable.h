#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

class CanvasGroup;

// How a selectable shows that it is pressed or disabled.
enum class Transition {
    None,
    // The target graphic's tint fades to the state's colour.
    ColorTint,
    // The element shrinks to `pressedScale` while pressed (and takes the disabled tint).
    Scale,
};

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds of real time a change of state takes to show.
    float fadeDuration = 0.1f;
};

// Base of the controls the player presses (buttons, toggles, sliders...): whether it takes
// input, and the pressed and disabled looks of its target graphic (by default the graphic on
// its own object).
class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // The own flag, and every CanvasGroup above (up to one that ignores its parents) allows it.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float scale) { pressedScale_ = scale; }
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    bool isPressed() const { return pressed_; }
    State currentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowState(State state, bool instant);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    float pressedScale_ = 0.92f;
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
    State shown_ = State::Normal;
    glm::vec4 tintFrom_{1.0f}, tintTo_{1.0f};
    float scaleFrom_ = 1.0f, scaleTo_ = 1.0f, scaleNow_ = 1.0f;
    float fadeElapsed_ = 0.0f;
    glm::vec3 baseScale_{1.0f};
    // The enabled canvas groups from here up, re-read when the hierarchy or the interface
    // components change.
    mutable std::vector<const CanvasGroup*> groups_;
    mutable std::uint64_t groupsHierarchy_ = ~0ull;
    mutable std::uint64_t groupsStructure_ = ~0ull;
};

}  // namespace Engine::UI
