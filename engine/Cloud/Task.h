#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine::Cloud {

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

// The result of an asynchronous service call. A task ends once: completed with a value, faulted
// with a reason, or cancelled. Continuations run on the thread that ends the task (for the cloud
// services, their worker thread), or at once on the caller's thread when the task has already
// ended. A task that is abandoned (its service went with its world) never ends, and its
// continuations are dropped uncalled. Every member is safe from any thread.
template <class T = std::monostate>
class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    TaskStatus status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool isCompleted() const { return status() != TaskStatus::Pending; }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    bool isCanceled() const { return status() == TaskStatus::Cancelled; }
    bool isCompletedSuccessfully() const { return status() == TaskStatus::Completed; }

    // The value of a completed task; throws std::logic_error otherwise.
    T result() const {
        std::lock_guard lock(state_->mutex);
        if (state_->status != TaskStatus::Completed) {
            throw std::logic_error("the task has no result: it did not complete");
        }
        return *state_->value;
    }
    // Why a faulted task failed (empty otherwise).
    std::string error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    void ContinueWith(Continuation continuation) const {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->continuations.push_back(std::move(continuation));
                return;
            }
        }
        continuation(*this);
    }

    // Blocks until the task has ended and its continuations have run (true) or `timeout` passes
    // (false). For tests and shutdown.
    bool Wait(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(state_->mutex);
        return state_->ended.wait_for(lock, timeout, [this] { return state_->settled; });
    }

    // --- The producer's side ---
    static Task Pending() { return Task(std::make_shared<State>()); }
    static Task FromResult(T value) {
        Task task = Pending();
        task.SetResult(std::move(value));
        return task;
    }
    static Task FromError(std::string error) {
        Task task = Pending();
        task.SetFaulted(std::move(error));
        return task;
    }
    // Each ends a pending task and runs its continuations on this thread; later calls do nothing.
    void SetResult(T value) const { End(TaskStatus::Completed, std::move(value), {}); }
    void SetFaulted(std::string error) const {
        End(TaskStatus::Faulted, std::nullopt, std::move(error));
    }
    void SetCancelled() const { End(TaskStatus::Cancelled, std::nullopt, {}); }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable ended;
        TaskStatus status = TaskStatus::Pending;
        bool settled = false;  // ended, and the continuations known then have run
        std::optional<T> value;
        std::string error;
        std::vector<Continuation> continuations;
    };
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void End(TaskStatus status, std::optional<T> value, std::string error) const {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending) {
                return;
            }
            state_->status = status;
            state_->value = std::move(value);
            state_->error = std::move(error);
            continuations.swap(state_->continuations);
        }
        for (const Continuation& continuation : continuations) {
            continuation(*this);
        }
        {
            std::lock_guard lock(state_->mutex);
            state_->settled = true;
        }
        state_->ended.notify_all();
    }

    std::shared_ptr<State> state_;
};

}  // namespace Engine::Cloud
