#pragma once

#include "engine/Core/Component.h"

namespace Halvek::ObjectPool {

// Ends an effect after GameData::DelayFor3s (3 s of game time) from each activation: detaches the
// object from its parent when `outOfParent` is set (it stays at the scene root until next handed
// out), then deactivates it.
class DestroySelf : public Engine::Component {
public:
    bool outOfParent = false;

protected:
    void OnEnable() override;

private:
    Engine::Routine WaitOff();
};

}  // namespace Halvek::ObjectPool
