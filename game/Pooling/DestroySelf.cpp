/*
 * Switches an object off a fixed time after it wakes, optionally detaching it first.
 */
#include "game/Pooling/DestroySelf.h"

#include "engine/Core/GameObject.h"
#include "game/GameData/Scripts/GameData.h"

namespace Halvek::ObjectPool {

void DestroySelf::OnEnable() {
    // Drops a leftover timer, which would cut this activation short.
    StopRoutine("WaitOff");
    StartRoutine(WaitOff(), "WaitOff");
}

Engine::Routine DestroySelf::WaitOff() {
    co_await Engine::Wait(GameData::DelayFor3s);
    if (outOfParent) {
        transform()->SetParent(nullptr, true);
    }
    gameObject()->SetActive(false);
}

}  // namespace Halvek::ObjectPool
