/*
 * Links nested routines so that awaiting one jumps straight into it and its end jumps back to the
 * awaiting one, with state->leaf following the innermost.
 */
#include "engine/Core/Routine.h"

#include "engine/Core/RoutineScheduler.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    if (promise.parent) {
        if (promise.state) {
            promise.state->leaf = promise.parent;
        }
        return promise.parent;
    }
    // With no parent, control returns to whoever resumed the chain.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.parent = parent;
    // Inherited by the child, so deeper awaits update the same leaf.
    child.state = parent.promise().state;
    if (child.state) {
        child.state->leaf = handle_;
    }
    return handle_;
}

void Routine::await_resume() {
    // The finished child stays suspended until its handle is destroyed, so its stored error is
    // still readable here.
    if (handle_ && handle_.promise().error) {
        std::rethrow_exception(handle_.promise().error);
    }
}

}  // namespace Engine
