#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Shinebox {

// Something that plays the game from outside, frame by frame, through the same input a player
// gives (the monkey, the autoplay bot). The run loop calls BeforeFrame, steps the world, then
// AfterFrame, until Finished(); then ExitCode() is the process's exit code. Main thread only.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Feeds this frame's input events (Input applies them at the start of the frame).
    virtual void BeforeFrame(Engine::World& world) = 0;
    // Looks at what the frame did.
    virtual void AfterFrame(Engine::World& world) = 0;
    virtual bool Finished() const = 0;
    // How the run loop stopped calling the driver.
    struct End {
        bool quit = false;      // the game asked to quit before the driver had finished
        std::string exception;  // what a frame threw, if one did
    };
    // Prints the summary and gives the exit code; called once, after the last frame.
    virtual int Finish(const End& end) = 0;
};

}  // namespace Shinebox
