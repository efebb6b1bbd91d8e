#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Routine.h"

namespace Engine {

class Component;
struct TimeState;

// One started routine: the outermost coroutine, the innermost one now waiting, its owner.
struct RoutineState {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    Routine::Handle leaf;
    bool running = false;
    bool finished = false;
};

// Runs the world's routines. Routines started while the list is walked wait for the next walk.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineId Start(Component* owner, Routine routine, std::string_view name);
    void Stop(RoutineId id);
    void Stop(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t count() const;

    // Resumes every routine whose wait is over: the frame step, or the end-of-frame step.
    void Tick(bool endOfFrame);

private:
    bool Ready(const Routine::promise_type& wait, bool endOfFrame) const;
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();

    const TimeState& time_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    RoutineId nextId_ = 1;
    int walking_ = 0;
};

}  // namespace Engine
