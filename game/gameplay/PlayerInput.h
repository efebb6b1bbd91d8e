#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/UiBehaviour.h"

class PlayerController;

// The level screen's touch panel: turns presses, drags and releases on it into the gun's aim.
// Screen points become world points through the main camera at depth 0. Main thread only.
class PlayerInput : public Engine::UI::UiBehaviour,
                    public Engine::UI::IPointerDownHandler,
                    public Engine::UI::IDragHandler,
                    public Engine::UI::IPointerUpHandler {
public:
    Engine::Ref<PlayerController> playerController;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    Engine::Routine BindController();
    glm::vec3 WorldPoint(const glm::vec2& screenPoint) const;
};
