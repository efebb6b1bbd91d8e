#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"

// Turns the hammer's pivot with the player's drag, inside its yaw and pitch limits (degrees; the
// pivot rests at a yaw of 45). Only while the level is in its hammer phase, and only for a press
// that did not start on the interface. Main thread only.
class HammerMovement : public Engine::Component {
public:
    float speed = 10.0f;
    float boundaryX = 45.0f;
    float boundaryY = 65.0f;
    glm::vec2 prevPos{0.0f};
    glm::vec2 posDelta{0.0f};
    bool isMoving = false;  // a press that arms the hammer is held

    // Whether a turn by yaw input `a` and pitch input `b` is refused at the pivot's world yaw `y`
    // and pitch `x` (degrees, 0 to 360).
    bool IsRefused(float a, float b, float y, float x) const;

protected:
    void Update() override;
};
