#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

// Identifies a started routine; 0 means none.
using RoutineId = std::uint64_t;

struct RoutineState;

enum class RoutineWait : std::uint8_t { None, NextFrame, Seconds, Realtime, Until, EndOfFrame };

// A timed sequence written as a C++20 coroutine:
//
//   Routine Blink() {
//       co_await Wait(0.5f);          // seconds of game time (stops while timeScale is 0)
//       co_await WaitRealtime(1.0f);  // seconds of real time
//       co_await WaitUntil([&] { return done; });
//       co_await NextFrame();
//       co_await EndOfFrame();        // after this frame's render
//       co_await OtherRoutine();      // runs it to its end first
//   }
//
// Start one with Component::StartRoutine. A routine is lazy: nothing runs until it is started or
// awaited. Waits store their state in the routine and allocate nothing; every wait lasts at least
// until the next frame. Main thread only.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;
        std::uint64_t frame = 0;
        bool (*predicate)(const void*) = nullptr;
        const void* predicateContext = nullptr;
        std::coroutine_handle<promise_type> parent;
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over (the caller owns and must destroy it).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another runs it at once until its first wait; the awaiting routine
    // resumes when it ends. An exception inside it comes out of the co_await.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    Handle handle_;
};

namespace RoutineClock {
// The clocks waits are measured against (seconds), and the current frame number.
double GameTime();
double RealTime();
std::uint64_t Frame();
}  // namespace RoutineClock

// co_await Wait(seconds): game time; never ends while timeScale is 0.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = RoutineWait::Seconds;
        p.until = RoutineClock::GameTime() + seconds;
        p.frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await WaitRealtime(seconds): real (unscaled) time; runs while the game is frozen.
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = RoutineWait::Realtime;
        p.until = RoutineClock::RealTime() + seconds;
        p.frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::NextFrame;
        h.promise().frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await EndOfFrame(): resumes at the end of the current frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::EndOfFrame;
        h.promise().frame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): checked once per frame from the next frame on. The predicate
// lives inside the awaiting routine's frame for the whole wait.
// GCC 12 destroys the temporaries of a co_await operand twice: a predicate that captures an
// object with a destructor (a shared_ptr, a string) by value must be held in a named awaiter
// (`auto wait = WaitUntil(...); co_await wait;`); capturing `this`, references or raw pointers is
// safe either way.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = RoutineWait::Until;
        p.frame = RoutineClock::Frame();
        p.predicate = [](const void* self) {
            return static_cast<bool>(static_cast<const WaitUntil*>(self)->predicate());
        };
        p.predicateContext = this;
    }
    void await_resume() const noexcept {}
};

// co_await WaitWhile(predicate): the opposite of WaitUntil.
template <class Predicate>
auto WaitWhile(Predicate predicate) {
    return WaitUntil([predicate = std::move(predicate)]() { return !predicate(); });
}

}  // namespace Engine
