#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/UI/PointerEvents.h"

// A collected item standing on a shelf: a tap (press and release within kTapPixels, not over
// the interface) opens its detail popup with the catalogue record `id`. Needs a collider on the
// same object to be touched. Main thread only.
class ItemCollection : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler {
public:
    // A press that moved this far (pixels) before the release was a swipe of the shelves.
    static constexpr float kTapPixels = 30.0f;

    int id = 0;  // the item id: the index of its catalogue record

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

private:
    glm::vec2 pressPosition_{0.0f};
};
