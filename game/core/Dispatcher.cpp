/*
 * Moves actions from BeginInvoke to Update through a queue guarded by a spin lock. A flag raised
 * under that lock lets an idle frame return without taking it. Awake makes the new dispatcher
 * current and empties its queue.
 */
#include "game/core/Dispatcher.h"

#include <utility>

#include "engine/Core/World.h"

namespace Halvek {

Dispatcher* Dispatcher::Current() {
    Dispatcher* live = current.Get();
    return Engine::IsAlive(live) ? live : nullptr;
}

void Dispatcher::BeginInvoke(std::function<void()> action) {
    while (m_lock.exchange(1, std::memory_order_acquire) == 1) {
    }
    m_wait.push(std::move(action));
    m_run.store(true, std::memory_order_relaxed);
    m_lock.exchange(0, std::memory_order_release);
}

void Dispatcher::Awake() {
    if (Dispatcher* older = Current(); older && older != this) {
        Engine::Destroy(older);
    }
    current = Engine::Ref<Dispatcher>(this);
    while (m_lock.exchange(1, std::memory_order_acquire) == 1) {
    }
    m_wait = {};
    m_lock.exchange(0, std::memory_order_release);
}

void Dispatcher::Update() {
    if (!m_run.load(std::memory_order_relaxed)) {
        return;
    }
    if (m_lock.exchange(1, std::memory_order_acquire) == 1) {
        return;
    }
    // The actions run from a local queue after the lock is released, so one that calls BeginInvoke
    // does not spin on a lock its own thread holds; what it queues waits for a later Update.
    std::queue<std::function<void()>> work;
    while (!m_wait.empty()) {
        work.push(std::move(m_wait.front()));
        m_wait.pop();
    }
    m_run.store(false, std::memory_order_relaxed);
    m_lock.exchange(0, std::memory_order_release);
    while (!work.empty()) {
        std::function<void()> action = std::move(work.front());
        work.pop();
        action();
    }
}

}  // namespace Halvek
