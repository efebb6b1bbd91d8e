#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Transform;
}

// Turns the rock's holder about its up axis towards the side the hammer swings to, the more the
// further the hammer's pivot is from its middle yaw (45 degrees), while the player drags in the
// hammer phase. Main thread only.
class EggMovement : public Engine::Component {
public:
    float speed = 10.0f;
    float boundaryX = 45.0f;
    float boundaryY = 65.0f;
    Engine::Ref<Engine::Transform> hammer;
    Engine::Ref<Engine::Transform> hammerHolder;

protected:
    void Update() override;

private:
    bool held_ = false;  // a press that did not start on the interface is held
};
