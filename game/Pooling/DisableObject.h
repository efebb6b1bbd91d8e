#pragma once

#include "engine/Core/Component.h"

namespace Halvek::ObjectPool {

// Ends an effect: each time its object becomes active it waits `timerOff` seconds of game time
// and deactivates the object (which returns a pooled instance to its queue).
class DisableObject : public Engine::Component {
public:
    float timerOff = 2.0f;

protected:
    void OnEnable() override;

private:
    Engine::Routine WaitOff();
};

}  // namespace Halvek::ObjectPool
