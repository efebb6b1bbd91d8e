#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine::AdSdk {

// A list of handlers that an SDK calls from its own threads. Adding and clearing are safe from
// any thread; each call runs the handlers present when it began, outside the lock.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkEvent& operator+=(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    void Invoke(Args... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const Handler& handler : handlers) {
            handler(args...);
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace Engine::AdSdk
