#pragma once

#include <utility>

#include "engine/Core/Ref.h"
#include "engine/Platform/MainThreadQueue.h"

// A handler an ad network may call on any thread: it queues `work(*target, args...)` on the
// main thread, where it runs in the next frame, and only if `target` is still alive then. Made
// on the main thread.
template <class T, class F>
auto OnMainThread(T* target, F work) {
    return [poster = Engine::MainThreadQueue::Current(), self = Engine::Ref<T>(target),
            work = std::move(work)](auto... args) {
        poster.Post([self, work, args...] {
            if (T* alive = self.Get()) {
                work(*alive, args...);
            }
        });
    };
}
