/*
 * Cuts frame time into whole fixed steps and gives static access to the current world's clocks.
 * AdvanceFixedSteps works on its arguments alone, while the Time functions fetch the TimeState
 * through State on each call and so throw when no world exists.
 */
#include "engine/Core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/World.h"

namespace Engine {

// With 0.015 accumulated, a delta of 0.03 and steps of 0.02, pending is 0.045, which gives 2 steps
// and a remainder of 0.005.
FixedSteps AdvanceFixedSteps(double accumulated, double scaledDelta, double fixedDelta,
                             double maximumDelta) {
    FixedSteps result;
    if (fixedDelta <= 0.0) {
        return result;
    }
    double pending = accumulated + std::max(0.0, scaledDelta);
    // Tolerate rounding so 0.1 + 0.1 + 0.1 still gives three 0.1 s steps.
    const double epsilon = fixedDelta * 1e-6;
    int steps = static_cast<int>(std::floor((pending + epsilon) / fixedDelta));
    // At least one step is allowed even when the maximum is shorter than a step. The defaults, 1/3
    // and 0.02, allow 16.
    const int maxSteps =
        std::max(1, static_cast<int>(std::floor(maximumDelta / fixedDelta + 1e-6)));
    if (steps > maxSteps) {
        steps = maxSteps;
        pending = steps * fixedDelta;
    }
    result.steps = steps;
    // The tolerance can count a step that pending falls just short of, so the difference may be
    // slightly negative.
    result.remainder = std::max(0.0, pending - steps * fixedDelta);
    return result;
}

namespace {
TimeState& State() {
    return World::Current().time();
}
}  // namespace

float Time::deltaTime() {
    const TimeState& t = State();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}
float Time::time() {
    const TimeState& t = State();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(State().realtimeSinceStartup);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // The lower bound keeps the divisor in AdvanceFixedSteps above zero.
    State().fixedDeltaTime = std::max(1e-4f, seconds);
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::maximumDeltaTime() {
    return static_cast<float>(State().maximumDeltaTime);
}
void Time::SetMaximumDeltaTime(float seconds) {
    State().maximumDeltaTime = std::max(1e-3f, seconds);
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
int Time::frameCount() {
    return static_cast<int>(State().frameCount);
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
// Unlike time(), this returns the frame clock even inside a fixed step.
double Time::timeAsDouble() {
    return State().time;
}
double Time::realtimeAsDouble() {
    return State().realtimeSinceStartup;
}

}  // namespace Engine
