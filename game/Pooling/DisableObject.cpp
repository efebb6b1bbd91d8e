/*
 * Switches an object off after a set delay; each activation cancels the old timer and restarts the
 * full wait.
 */
#include "game/Pooling/DisableObject.h"

#include "engine/Core/GameObject.h"

namespace Halvek::ObjectPool {

void DisableObject::OnEnable() {
    StopRoutine("WaitOff");
    StartRoutine(WaitOff(), "WaitOff");
}

Engine::Routine DisableObject::WaitOff() {
    co_await Engine::Wait(timerOff);
    gameObject()->SetActive(false);
}

}  // namespace Halvek::ObjectPool
