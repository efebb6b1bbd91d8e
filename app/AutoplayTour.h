#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

namespace Shinebox {

// The autoplay bot's visits to the screens the rest of its course does not lead to, once per
// run each, through the same finger: from the home menu the currency bar's coin button (the
// more-coins offer); in the collection a cabinet's more-slots button (the offer of another row)
// and, once a second room is open, the room picker. The popups they open are left to the bot's
// popup presser (it closes them). The seed picks at which home menu and collection visit each
// comes. Step says whether it acted this frame.
class TourBot {
public:
    struct Hooks {
        std::function<void(glm::vec2)> click;
    };

    TourBot(std::uint32_t seed, Hooks hooks);

    bool Step(long frame);

private:
    bool HomeMenuStep(long frame);
    bool CollectionStep(long frame);

    Hooks hooks_;
    int moreCoinsAtVisit_ = 2;  // of the home menu
    int moreSlotsAtVisit_ = 3;  // of the collection with its cabinets
    // The screen up and since when, and how many visits of each were seen.
    const void* screen_ = nullptr;
    long seen_ = 0;
    int homeVisits_ = 0;
    int cabinetVisits_ = 0;
    bool moreCoins_ = false;
    bool moreSlots_ = false;
    bool roomPicker_ = false;
};

}  // namespace Shinebox
