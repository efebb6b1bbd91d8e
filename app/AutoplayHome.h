#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include <glm/glm.hpp>

namespace Engine {
class GameObject;
}

namespace Shinebox {

// The autoplay bot's steps on the home side, through the same finger as the rest of the bot:
// from the home menu it presses PLAY. Returns from Step whether it acted (or waits for the home
// side to settle) this frame, so the bot leaves the frame's input to it.
class HomeBot {
public:
    // What the bot's finger does for the home side.
    struct Finger {
        std::function<void(glm::vec2)> click;
        std::function<void(glm::vec2)> press;
        std::function<void(glm::vec2)> move;
        std::function<void()> release;
    };

    HomeBot(std::uint32_t seed, Finger finger);

    // One frame: true when the home menu (or a collection screen) is the top screen and the
    // bot's input this frame is the home side's.
    bool Step(long frame);

private:
    bool PressHomeMenu(long frame);
    // Presses `element`'s press point and logs it; false when it cannot be pressed.
    bool Press(Engine::GameObject* element, const std::string& what);

    std::mt19937 random_;
    Finger finger_;
    long seen_ = -1;  // the frame the current screen was first seen
    const void* screen_ = nullptr;
};

}  // namespace Shinebox
