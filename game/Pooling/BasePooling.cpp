/*
 * Connects an object's activation to the pool: going inactive queues the instance, and waking
 * while still marked as pooled removes it from the queue. Both hooks check that the manager exists
 * first, as instances can outlive it during teardown.
 */
#include "game/Pooling/BasePooling.h"

#include "engine/Core/GameObject.h"
#include "game/Pooling/PoolingManager.h"

namespace Halvek::ObjectPool {

void BasePooling::Init(const std::vector<std::any>& /*args*/) {}

void BasePooling::Disable() {
    if (Engine::IsAlive(this) && Engine::IsAlive(gameObject())) {
        gameObject()->SetActive(false);
    }
}

Engine::Routine BasePooling::WaitDisable(float time) {
    co_await Engine::Wait(time);
    Disable();
}

void BasePooling::Disable(float time) {
    // An object hidden by an inactive parent gets no timer; its own active flag is cleared at
    // once.
    if (!gameObject()->activeInHierarchy()) {
        Disable();
        return;
    }
    StartRoutine(WaitDisable(time), "WaitDisable");
}

void BasePooling::ResetToParrent() {
    if (Engine::Transform* holder = parrentTrans.Get()) {
        transform()->SetParent(holder, true);
    }
}

void BasePooling::CheckEnum() {
    if (poolNameString != ToString(poolName)) {
        if (auto parsed = ParsePrefabPool(poolNameString)) {
            poolName = *parsed;
        }
    }
}

void BasePooling::OnEnable() {
    if (_isInPool && PoolingManager::IsInstanceValid()) {
        PoolingManager::Instance()->OutThePooler(this);
    }
}

void BasePooling::OnDisable() {
    if (PoolingManager::IsInstanceValid()) {
        PoolingManager::Instance()->PushToPooler(this);
    }
}

}  // namespace Halvek::ObjectPool
