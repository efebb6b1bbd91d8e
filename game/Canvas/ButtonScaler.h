#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/UI/PointerEvents.h"

// Shrinks a button while it is pressed and plays the click sound. The scale tweens run on real
// time, so buttons answer while the game's time is paused. Main thread only.
class ButtonScaler : public Engine::Component,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IPointerUpHandler {
public:
    glm::vec3 startScale{1.0f};
    glm::vec3 endScale{0.9f};
    bool useAudio = true;
    bool useScaleEffect = true;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
};
