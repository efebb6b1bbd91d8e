#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/World.h"

namespace Engine::Testing {

struct TestWorldOptions {
    std::uint32_t seed = 12345;
    std::string deviceId = "test-device-0001";
    // Log lines still go to the console when true (they are always captured).
    bool echoLog = false;
};

// A headless world for tests: a fresh World made current, a temporary data folder (removed at the
// end), a fixed device id, a seeded random source and captured log lines. Frames are stepped with a
// fixed delta time, so every timed rule is tested without sleeping.
class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& world() { return *world_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    LogCapture& log() { return log_; }

    // Runs `frames` frames of `dt` seconds of real time each.
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    // Runs frames of `dt` until `seconds` of real time have passed (game time follows timeScale).
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    // Steps until `done()` is true; returns false when `maxFrames` ran out first.
    template <class Predicate>
    bool StepUntil(Predicate done, int maxFrames = 10000, double dt = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Step(1, dt);
        }
        return done();
    }

    // Pointer helpers (finger 0, screen pixels, origin bottom-left). Each takes effect in the
    // next stepped frame, as a real touch would.
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    // Down at `from`, `frames` moves along the line to `to` (one frame each), up at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 10, double dt = 1.0 / 60.0);
    // Down and up at one point, a frame apart.
    void Tap(glm::vec2 position, double dt = 1.0 / 60.0);

private:
    TestWorldOptions options_;
    std::filesystem::path dataFolder_;
    LogCapture log_;
    std::filesystem::path previousDataFolder_;
    std::unique_ptr<World> world_;
};

}  // namespace Engine::Testing
