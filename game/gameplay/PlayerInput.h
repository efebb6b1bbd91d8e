#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/UiBehaviour.h"

class PlayerController;

// The level screen's touch panel: turns presses, drags and releases on it into the gun's aim.
// Screen points become world points in the main camera's right/up plane, scaled by the screen
// height (see kDragUnitsPerScreenHeight). One finger at a time aims; others are ignored until it
// lifts. Main thread only.
class PlayerInput : public Engine::UI::UiBehaviour,
                    public Engine::UI::IPointerDownHandler,
                    public Engine::UI::IInitializePotentialDragHandler,
                    public Engine::UI::IDragHandler,
                    public Engine::UI::IPointerUpHandler {
public:
    // World units of drag per screen height of finger travel. With the gun's gain of 14 a drag
    // of a third of the screen's height moves the aim 14 x 0.85 / 3 = 4 world units, about an
    // item's height on the turntable, so the thumb sweeps the whole item without leaving the
    // lower half of a phone screen, and a pixel of travel is the same share of the sweep on
    // every screen size.
    static constexpr float kDragUnitsPerScreenHeight = 0.85f;

    Engine::Ref<PlayerController> playerController;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    // The aim follows from the first pixel of movement (no drag threshold).
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    // The world point of a screen point (pixels, origin bottom-left).
    glm::vec3 WorldPoint(const glm::vec2& screenPoint) const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine BindController();
    // The aiming finger is gone: the gun's release.
    void Release();

    static constexpr int kNoPointer = -1;
    int pointerId_ = kNoPointer;  // the finger that aims
};
