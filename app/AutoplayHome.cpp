/*
 * Drives the home side one frame at a time: Step first checks a pending sale, then carries on a
 * drag, then hands the frame to the handler of the screen that is up (item detail, collection or
 * home menu). Returning true claims the frame's input, while false leaves it to the rest of the
 * bot. The handlers share screen_ and seen_, which time how long a screen has been left alone, and
 * the seeded random_, whose draws decide the optional steps. Drags and waits count in frames, so
 * Step expects to be called each frame with a growing number.
 */
#include "app/AutoplayHome.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CollectionManager.h"
#include "game/home/CollectionPopup.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/home/ItemCollection.h"
#include "game/home/ItemCollectionPopup.h"
#include "game/home/ScrollShelves.h"

namespace Shinebox {
namespace {

using Halvek::UIManager::CanvasManager;

// Frames a screen is left to open (its clip, its buttons' delays) before the bot presses.
constexpr long kSettle = 36;
// Frames a drag takes.
constexpr int kDragFrames = 24;

bool Showing(eUIName name) {
    return HomeManager::IsShowing(name);
}

// A popup other than the collection screen itself is up (the bot's popup presser has it).
bool OtherPopupShown() {
    // ItemCollectionPopup and CollectionPopup are left out because Step has its own handlers for
    // them. A popup missing here would not stop the bot from working the screen underneath.
    for (eUIName name : {eUIName::WinPopup, eUIName::NewRoomUnlockPopup, eUIName::BuySlotPopup,
                         eUIName::CollectionPickPopup, eUIName::MoreCoin, eUIName::RewardPopup,
                         eUIName::DailyRewardPopup, eUIName::SpinPopup, eUIName::Setting,
                         eUIName::SkinPopup, eUIName::GiftBoxPopup, eUIName::RareRelicPopup}) {
        if (Showing(name)) {
            return true;
        }
    }
    return false;
}

// A point on screen of a 3D object as the main camera sees it, when no interface is over it.
std::optional<glm::vec2> OpenPoint(glm::vec3 world) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const glm::vec2 point(screen.x, screen.y);
    // A depth of zero or less is refused because x and y mean nothing for such a point. The margin
    // keeps the finger 10 pixels inside the screen: at a width of 1080, x must lie between 10 and
    // 1070.
    if (screen.z <= 0.0f || point.x < 10.0f || point.y < 10.0f ||
        point.x > static_cast<float>(Engine::Screen::width()) - 10.0f ||
        point.y > static_cast<float>(Engine::Screen::height()) - 10.0f ||
        Engine::UI::EventSystem::RaycastTop(point)) {
        return std::nullopt;
    }
    return point;
}

// The cabinet in front of the camera.
CabinetCollection* FrontCabinet() {
    CollectionManager* shelves = CollectionManager::TryInstance();
    ScrollShelves* strip = ScrollShelves::TryInstance();
    if (!shelves || !strip) {
        return nullptr;
    }
    // A negative tab counts as the first cabinet, and a tab past the end of the list gives null,
    // so callers must test the result.
    const auto tab = static_cast<std::size_t>(std::max(0, strip->currentTab));
    return tab < shelves->listCabinet.size() ? shelves->listCabinet[tab].Get() : nullptr;
}

}  // namespace

// The same seed repeats the same draws, and the mixed-in constant keeps them apart from those of a
// generator started from the plain seed.
HomeBot::HomeBot(std::uint32_t seed, Hooks hooks)
    : random_(seed ^ 0x5eedu), hooks_(std::move(hooks)) {}

// Draws 0 to 99, so 25 percent is true for 0 to 24. Each call advances random_, so adding,
// dropping or moving a call changes the later choices of a seeded run.
bool HomeBot::Chance(int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
}

// The finger goes down in this frame and the moves start with the next Step. A dragFrame_ of 0 or
// more marks a drag in progress, -1 none.
void HomeBot::StartDrag(glm::vec2 from, glm::vec2 to, int frames) {
    dragFrom_ = from;
    dragTo_ = to;
    dragFrames_ = frames;
    dragFrame_ = 0;
    hooks_.press(from);
}

bool HomeBot::Dragging() {
    if (dragFrame_ < 0) {
        return false;
    }
    ++dragFrame_;
    // With 24 frames, calls 1 to 24 move the finger (t from 1/24 to 1) and call 25 lifts it. The
    // lifting call returns true as well, so no other press shares its frame. Testing this first
    // also keeps a drag of 0 frames from dividing by zero.
    if (dragFrame_ > dragFrames_) {
        hooks_.release();
        dragFrame_ = -1;
        return true;
    }
    const float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
    hooks_.move(glm::mix(dragFrom_, dragTo_, t));
    return true;
}

// False means no press point was found and nothing was sent, so callers can try another button.
// True says only that the click went out, not that the button answered it.
bool HomeBot::Press(Engine::GameObject* element, const std::string& what) {
    const std::optional<glm::vec2> point = PressPointOf(element);
    if (!point) {
        return false;
    }
    std::printf("autoplay: %s\n", what.c_str());
    hooks_.click(*point);
    return true;
}

bool HomeBot::Step(long frame) {
    // Comes before any new input, so the saves are compared before the bot's next press can change
    // them.
    CheckSale();
    // A drag is finished even if another screen opens meanwhile; otherwise the finger would stay
    // down.
    if (Dragging()) {
        return true;
    }
    if (Showing(eUIName::ItemCollectionPopup)) {
        return DetailStep(frame);
    }
    if (OtherPopupShown()) {
        // Forgetting the screen makes its handler start afresh after the popup: the settle wait
        // runs again, and a collection visit begins again from Settle.
        screen_ = nullptr;
        return false;
    }
    if (Showing(eUIName::CollectionPopup)) {
        return CollectionStep(frame);
    }
    return HomeMenuStep(frame);
}

void HomeBot::CheckSale() {
    if (!saleToCheck_ || Showing(eUIName::ItemCollectionPopup)) {
        return;
    }
    // Cleared before the saves are read, so one sale is checked once even when the reading fails.
    saleToCheck_ = false;
    const std::optional<SavedProgress> after = hooks_.readSaves();
    if (!after) {
        hooks_.fail("the saves cannot be read after a sale");
        return;
    }
    // The comparison is by order as well as content: selling 5 from {3, 5, 8} must leave {3, 8},
    // and {8, 3} is reported.
    std::vector<std::int32_t> expected = beforeSale_.collected;
    expected.erase(std::remove(expected.begin(), expected.end(), soldId_), expected.end());
    if (after->collected != expected) {
        hooks_.fail(fmt::format("after selling item {} the collection is {}, not {}", soldId_,
                                after->collected, expected));
    }
    // The match is exact: 100 coins and a price of 30 must give 130, so any other income between
    // the press and this check is reported too.
    if (after->coins != beforeSale_.coins + soldPrice_) {
        hooks_.fail(fmt::format("selling item {} for {} took the coins from {} to {}", soldId_,
                                soldPrice_, beforeSale_.coins, after->coins));
    }
    ++sales_;
    std::printf("autoplay: sold item %d for %d coins; the saves follow\n", soldId_, soldPrice_);
}

bool HomeBot::DetailStep(long frame) {
    ItemCollectionPopup* popup = nullptr;
    if (auto* registry = CanvasManager::TryInstance()) {
        popup = registry->FindEnabling<ItemCollectionPopup>(eUIName::ItemCollectionPopup);
    }
    if (!popup) {
        return false;
    }
    // The collection's visit goes on where it was once the detail closes.
    if (detail_ != popup) {
        detail_ = popup;
        detailSeen_ = frame;
    }
    if (frame - detailSeen_ < kSettle) {
        hooks_.release();
        return true;
    }
    const ItemCollectionInfo* record = popup->itemCollectionInfo;
    if (record && Chance(50)) {
        // The saves are read before the press because they are the state the sale is measured
        // against. If they cannot be read, or the sell button cannot be pressed, the step falls
        // through to closing.
        if (std::optional<SavedProgress> saves = hooks_.readSaves();
            saves && popup->sellButton &&
            Press(popup->sellButton->gameObject(),
                  fmt::format("ItemCollectionPopup: selling \"{}\"", record->nameItem))) {
            beforeSale_ = *saves;
            soldId_ = record->id;
            soldPrice_ = record->sellValue;
            saleToCheck_ = true;
            // Gives the popup another settle time to go away before anything in it is pressed
            // again.
            detailSeen_ = frame;
            // The collection underneath times its next stage from seen_, so it also waits from
            // this press.
            seen_ = frame;
            return true;
        }
    }
    if (popup->closeButton &&
        Press(popup->closeButton->gameObject(), "ItemCollectionPopup: closing")) {
        seen_ = frame;
    }
    return true;
}

bool HomeBot::CollectionStep(long frame) {
    CollectionPopup* collection = CollectionPopup::Instance();
    // A new screen starts the visit at Settle; from there each call moves at most one stage on.
    if (screen_ != collection) {
        screen_ = collection;
        seen_ = frame;
        visit_ = Visit::Settle;
    }
    switch (visit_) {
        case Visit::Settle:
            // After a won level: until its item is on the shelf (or, when the cabinets in use
            // are full, NEXT LEVEL shows without it).
            if (frame - seen_ < kSettle ||
                (collection->showAnimHome && CollectionManager::itemCollected &&
                 !(collection->nextLevelButton &&
                   collection->nextLevelButton->isActiveAndEnabled()))) {
                hooks_.release();
                return true;
            }
            visit_ = Visit::Swipe;
            return true;
        case Visit::Swipe: {
            // The stage moves on before the attempt, so a swipe that finds no open point is
            // skipped instead of being tried every frame.
            visit_ = Visit::Detail;
            if (!collection->showAnimHome) {
                // Browsing the room: a drag across it turns the view.
                const glm::vec2 middle(static_cast<float>(Engine::Screen::width()) * 0.5f,
                                       static_cast<float>(Engine::Screen::height()) * 0.55f);
                if (!Engine::UI::EventSystem::RaycastTop(middle)) {
                    std::printf("autoplay: CollectionPopup: turning the room\n");
                    StartDrag(middle, middle + glm::vec2(120.0f, 0.0f), kDragFrames);
                }
                // The drag uses up part of the next wait: started at frame 100, it is lifted at
                // 125, and Detail acts from frame 136.
                seen_ = frame;
                return true;
            }
            CabinetCollection* cabinet = FrontCabinet();
            if (!cabinet) {
                return true;
            }
            const glm::vec3 middle = cabinet->transform()->position() + glm::vec3(0.0f, 1.6f, 0.0f);
            if (std::optional<glm::vec2> at = OpenPoint(middle)) {
                // A slow swipe: the shelves follow the finger and snap back to the cabinet.
                std::printf("autoplay: CollectionPopup: swiping the shelves\n");
                ++swipes_;
                // 40 pixels over 24 frames is about 1.7 pixels a frame.
                StartDrag(*at, *at + glm::vec2(-40.0f, 0.0f), kDragFrames);
            }
            seen_ = frame;
            return true;
        }
        case Visit::Detail: {
            if (frame - seen_ < kSettle) {
                hooks_.release();
                return true;
            }
            // Set before the tap, so that the visit resumes at Leave once the item's detail has
            // closed.
            visit_ = Visit::Leave;
            CabinetCollection* cabinet = FrontCabinet();
            // The draw stands last, so random_ does not advance when there is no cabinet or the
            // room is only being browsed.
            if (!cabinet || !collection->showAnimHome || !Chance(50)) {
                return true;
            }
            // An item other than the one just won (the victory's rules look for that one).
            const GameData* data = GameData::TryInstance();
            // The won item's id is taken as one below the current level: at level 8, item 7 is
            // passed over.
            const int won = data ? data->CurrentLevel() - 1 : -1;
            std::vector<Engine::GameObject*> items;
            for (int s = 0; s < static_cast<int>(cabinet->listItemPos.size()); ++s) {
                Engine::GameObject* item = cabinet->ItemAt(s);
                ItemCollection* shelf = item ? item->GetComponent<ItemCollection>() : nullptr;
                if (shelf && shelf->id != won) {
                    items.push_back(item);
                }
            }
            // The draw below needs at least one item, since size() - 1 would wrap round on an
            // empty list.
            if (items.empty()) {
                return true;
            }
            Engine::GameObject* item =
                items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random_)];
            if (std::optional<glm::vec2> at =
                    OpenPoint(item->transform()->position() + glm::vec3(0.0f, 0.3f, 0.0f))) {
                std::printf("autoplay: CollectionPopup: tapping a shelf item\n");
                hooks_.click(*at);
                seen_ = frame;
            }
            return true;
        }
        case Visit::Leave:
            if (frame - seen_ < kSettle) {
                hooks_.release();
                return true;
            }
            // The order matters: NEXT LEVEL is preferred and closing is the fallback. When neither
            // can be pressed, the stage stays at Leave and tries again on the next frame.
            for (const Engine::Ref<Engine::UI::Button>& button :
                 {collection->nextLevelButton, collection->closeButton}) {
                if (button && button->isActiveAndEnabled() &&
                    Press(button->gameObject(), button == collection->nextLevelButton
                                                    ? "CollectionPopup: NEXT LEVEL"
                                                    : "CollectionPopup: closing")) {
                    seen_ = frame;
                    return true;
                }
            }
            return true;
    }
    return true;
}

bool HomeBot::HomeMenuStep(long frame) {
    HomeMenuBase* menu = HomeMenuBase::IsInstanceValid() ? HomeMenuBase::Instance() : nullptr;
    if (!menu || !menu->isShowing()) {
        screen_ = nullptr;
        return false;
    }
    if (screen_ != menu) {
        screen_ = menu;
        seen_ = frame;
    }
    if (frame - seen_ < kSettle) {
        hooks_.release();
        return true;
    }
    // Sometimes the decor view first: the collection button, a drag round the room, close.
    if (!browsed_ && menu->collectionBtn && Chance(25)) {
        // Set before the press, so if the collection button cannot be pressed the same call goes
        // on to PLAY.
        browsed_ = true;
        if (Press(menu->collectionBtn->gameObject(), "HomeMenu: pressing COLLECTION")) {
            ++decorVisits_;
            seen_ = frame;
            return true;
        }
    }
    // Also set when the draw said no; otherwise the chance would be drawn again on each frame that
    // PLAY cannot be pressed.
    browsed_ = true;
    Engine::UI::Button* play = menu->playBtn.Get();
    if (play && Press(play->gameObject(), "HomeMenu: pressing PLAY")) {
        seen_ = frame;
        // Only a press of PLAY allows a new draw. Coming back from the decor view leaves browsed_
        // set, so PLAY is next.
        browsed_ = false;
    }
    return true;
}

}  // namespace Shinebox
