#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Transform;
}

// How a call changes a turntable's turning.
enum class AutoRotateStatus { Auto = 0, On = 1, Off = 2 };

// One turntable. While autoRotate is on, the part that carries the item turns about its own
// vertical axis by rotationSpeed degrees per second of game time. Main thread only.
class PlayerMovement : public Engine::Component {
public:
    // The part that carries the item (set in the scene); unset, this object turns itself.
    Engine::Ref<Engine::Transform> rotateObject;
    float rotationSpeed = 5.0f;
    bool autoRotate = true;

    bool GetAutoRotate() const { return autoRotate; }
    // Auto toggles the turning, On starts it, Off stops it.
    void AutoRotate(AutoRotateStatus status);

protected:
    void Update() override;
};
