#pragma once

#include <atomic>
#include <functional>
#include <queue>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Halvek {

// Hands work from any thread to the main thread: BeginInvoke queues an action, and the live
// dispatcher runs the queued actions in order in its Update. A newer dispatcher replaces (and
// destroys) the older one when it wakes.
class Dispatcher : public Engine::Component {
public:
    // The live dispatcher, or nullptr. Main thread only: hand the pointer to worker threads.
    static Dispatcher* Current();

    // Queues `action` to run on the main thread in a later frame. Safe from any thread while
    // this dispatcher is alive; spins for the queue's lock.
    void BeginInvoke(std::function<void()> action);

protected:
    void Awake() override;
    // Takes the lock once; when someone else holds it, the actions wait for the next frame.
    void Update() override;

private:
    std::atomic<int> m_lock{0};      // 0 free, 1 taken
    std::atomic<bool> m_run{false};  // work is waiting
    std::queue<std::function<void()>> m_wait;

    inline static Engine::Ref<Dispatcher> current;
};

}  // namespace Halvek
