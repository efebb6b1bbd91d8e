#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/FaultWatch.h"
#include "app/FrameDriver.h"
#include "app/ScreenVisits.h"

namespace Shinebox {

// One thing the monkey does to the game.
struct MonkeyAction {
    enum class Kind { Tap, Drag, Back, Pause };
    Kind kind = Kind::Pause;
    glm::vec2 from{0.0f};  // press point (screen pixels, origin bottom-left)
    glm::vec2 to{0.0f};    // release point of a drag
    int frames = 1;        // frames the drag moves, or the pause lasts
};

// Draws the next action from the engine's random source: mostly taps and drags, some back
// presses and short pauses. About half the presses go to `targets` (the press points of the
// controls on screen), the rest anywhere on a screen of `screenSize` pixels (3D objects, empty
// interface, edges).
MonkeyAction NextMonkeyAction(glm::vec2 screenSize, const std::vector<glm::vec2>& targets);

// `--monkey SECONDS`: presses, drags and back presses at random over whatever is on screen,
// through Input as the window feeds it, for SECONDS of game time at a fixed step. Fails when the
// game logs an error that means a fault (FaultWatch) or a frame throws. Its summary lists the
// screens it came to.
class Monkey : public FrameDriver {
public:
    Monkey(double seconds, double fixedDt, std::uint32_t seed);

    void BeforeFrame(Engine::World& world) override;
    void AfterFrame(Engine::World& world) override;
    bool Finished() const override;
    int Finish(const End& end) override;

    int actions() const { return taps_ + drags_ + backs_; }

private:
    void Begin(const MonkeyAction& action);

    double seconds_;
    double fixedDt_;
    std::uint32_t seed_;
    long frames_ = 0;
    FaultWatch watch_;
    ScreenVisits visits_;
    MonkeyAction current_;
    int step_ = 0;  // frames of the current action done
    bool busy_ = false;
    int taps_ = 0;
    int drags_ = 0;
    int backs_ = 0;
};

}  // namespace Shinebox
