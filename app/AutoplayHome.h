#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/AutoplayRules.h"

namespace Engine {
class GameObject;
}

namespace Shinebox {

// The autoplay bot's steps on the home side, through the same finger as the rest of the bot.
// In the collection after a victory it waits for the won item to reach its shelf, swipes the
// shelves once, sometimes (seeded) taps an item and either sells it (then checks the saves: the
// coins up by its price, the item gone from the collected list, the rest in order) or closes its
// detail, and goes on with NEXT LEVEL. From the home menu it sometimes browses the decor view
// first (drags the room round, then closes), and presses PLAY. Step says whether it acted (or
// waits for the home side to settle) this frame, so the bot leaves the frame's input to it.
class HomeBot {
public:
    // What the bot's finger does for the home side, and what it reads and tells the bot.
    struct Hooks {
        std::function<void(glm::vec2)> click;
        std::function<void(glm::vec2)> press;
        std::function<void(glm::vec2)> move;
        std::function<void()> release;
        std::function<std::optional<SavedProgress>()> readSaves;
        std::function<void(std::string)> fail;
    };

    HomeBot(std::uint32_t seed, Hooks hooks);

    bool Step(long frame);

    int sales() const { return sales_; }
    int swipes() const { return swipes_; }
    int decorVisits() const { return decorVisits_; }

private:
    enum class Visit { Settle, Swipe, Detail, Leave };

    bool HomeMenuStep(long frame);
    bool CollectionStep(long frame);
    bool DetailStep(long frame);
    void CheckSale();
    // A finger drag over `frames` frames from `from` to `to`; true while it goes on.
    bool Dragging();
    void StartDrag(glm::vec2 from, glm::vec2 to, int frames);
    bool Press(Engine::GameObject* element, const std::string& what);
    bool Chance(int percent);

    std::mt19937 random_;
    Hooks hooks_;

    // The screen the bot is on and since when.
    const void* screen_ = nullptr;
    long seen_ = 0;
    Visit visit_ = Visit::Settle;
    const void* detail_ = nullptr;  // the item detail being looked at
    long detailSeen_ = 0;
    bool browsed_ = false;  // this home menu visit went to the decor view
    // A drag in progress.
    int dragFrame_ = -1;
    int dragFrames_ = 0;
    glm::vec2 dragFrom_{0.0f}, dragTo_{0.0f};
    // The sale to check once its popup is gone.
    bool saleToCheck_ = false;
    int soldId_ = -1;
    int soldPrice_ = 0;
    SavedProgress beforeSale_;

    int sales_ = 0;
    int swipes_ = 0;
    int decorVisits_ = 0;
};

}  // namespace Shinebox
