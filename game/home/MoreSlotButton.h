#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"

class CabinetCollection;

// A cabinet's more-slots button in the scene (needs a collider): a tap (press and release within
// kTapPixels, not over the interface) opens the offer of another row for its cabinet; a drag
// still swipes the shelves behind it. Main thread only.
class MoreSlotButton : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler {
public:
    static constexpr float kTapPixels = 30.0f;

    Engine::Ref<CabinetCollection> cabinet;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

private:
    glm::vec2 pressPosition_{0.0f};
};
