#pragma once

#include <cstdint>

namespace Engine {

// The world's clocks, advanced once per frame by World::Frame. Seconds throughout.
struct TimeState {
    double deltaTime = 0.0;          // scaled
    double unscaledDeltaTime = 0.0;  // real
    double time = 0.0;               // scaled, since start
    double unscaledTime = 0.0;       // real, since start
    double realtimeSinceStartup = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double maximumDeltaTime = 1.0 / 3.0;  // caps the fixed steps one frame may run
    float timeScale = 1.0f;
    int targetFrameRate = -1;  // -1: as fast as the display allows
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// How many fixed steps a frame runs and the time left over for the next frame.
struct FixedSteps {
    int steps = 0;
    double remainder = 0.0;
};

// Adds `scaledDelta` to `accumulated` and cuts it into steps of `fixedDelta`, at most
// `maximumDelta` worth of steps per frame (the excess is dropped so a slow frame cannot snowball).
FixedSteps AdvanceFixedSteps(double accumulated, double scaledDelta, double fixedDelta,
                             double maximumDelta);

// Static view of the current world's clocks (the usual engine Time API). Main thread only.
class Time {
public:
    // Seconds of game time of this frame (the fixed step length inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // 0 freezes game time (and physics), not real time.
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Double-precision clocks for code that accumulates long runs.
    static double timeAsDouble();
    static double realtimeAsDouble();
};

}  // namespace Engine
