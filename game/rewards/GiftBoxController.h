#pragma once

#include <any>
#include <functional>

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

// The gift box in the level scene, shown while the gift popup is up. It opens on the popup's
// OpenGiftBox, or when the player taps it (a press and a release on it less than kTapSlop apart
// while the level is won and carries a gift): its animator's trigger "open" plays the opening
// clip, whose start event plays the GiftOpen sound and whose end event posts EndOpenGiftBox.
// Hidden again when the next level is set up. Main thread only.
class GiftBoxController : public Halvek::SingletonComponent<GiftBoxController>,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IPointerUpHandler {
public:
    // Screen pixels between a press and its release, below which the release is a tap.
    static constexpr float kTapSlop = 3.5f;

    // --- Set in the scene ---
    Engine::Ref<Engine::Animator> animator;  // trigger "open"; events below
    // The box itself (its model and collider), under this object; hidden until shown.
    Engine::Ref<Engine::GameObject> box;
    // Makes the box under the controller (and the animator, when the scene left it to then) and
    // returns it; run by the first Show when the scene left `box` unset, so the box costs
    // nothing until a gift is won.
    std::function<Engine::GameObject*(GiftBoxController&)> buildBox;
    float showSeconds = 0.4f;  // the pop-in when shown

    // --- State ---
    glm::vec2 tempPressPos{0.0f};

    // Shows the box closed, popping in (making it first when buildBox is still to run).
    void Show();
    void Hide();
    bool IsShown() const;
    // Fires the opening clip (once per showing).
    void Open();
    bool Opening() const { return opening_; }

    // Taps open it: the level stands in victory with a gift, and the box is not opening yet.
    bool TapsOpen() const;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    // Whether the main camera sees the box at this screen point (a tap there is on the box).
    bool IsUnder(glm::vec2 screenPoint) const;

    // The clip's events.
    void EventStartOpen();
    void EventEndOpen();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOpenGiftBox(Engine::Component* sender, const std::any& payload);
    void OnGameStart();
    // Takes `shown` as the box: listens to the animator's events, keeps the box's scale as
    // placed, hides it.
    void Adopt(Engine::GameObject* shown);

    Halvek::EventCallback openListener_;
    bool opening_ = false;
    bool pressed_ = false;
    glm::vec3 shownScale_{1.0f};  // the box's scale as placed in the scene
};
