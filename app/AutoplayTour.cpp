/*
 * Makes three one-time detours through the game's screens by handing screen points to the click
 * hook. Step runs once a frame and sends control to the collection if it is showing, otherwise to
 * the home menu. Both handlers share screen_ and seen_: a change of screen counts a visit and
 * restarts the settling time. A press then waits until its visit number is reached, the screen has
 * settled and no popup covers it, and a flag keeps it from being repeated.
 */
#include "app/AutoplayTour.h"

#include <cstdio>

#include "app/PopupChoice.h"
#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CollectionManager.h"
#include "game/home/CollectionPopup.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeMenuBase.h"

namespace Shinebox {
namespace {

using Halvek::UIManager::CanvasManager;

// Frames a screen is left to open before the tour presses on it: less than the other home
// steps wait, so the tour's press comes first on the visit it is due.
constexpr long kSettle = 24;

// A popup layer screen is up over the home menu or the collection.
bool PopupOver(const void* below) {
    // Menu screens and the collection do not count as popups even when they are not the screen
    // passed in, because they are the layers the tour presses on.
    for (Halvek::UIManager::BaseUI* screen : LiveObjectsOfType<Halvek::UIManager::BaseUI>()) {
        if (screen != below && screen->isShowing() && screen->uiType != eUIType::Menu &&
            !dynamic_cast<CollectionPopup*>(screen)) {
            return true;
        }
    }
    return false;
}

// Where a player taps a 3D object the main camera shows, when no interface is over it.
std::optional<glm::vec2> TapPoint(const Engine::GameObject* object) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !object || !object->activeInHierarchy()) {
        return std::nullopt;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(object->transform()->position());
    const glm::vec2 point(screen.x, screen.y);
    // A z of zero or less means the object is not in front of the camera, where x and y would
    // mislead. The 10 pixel margin keeps the tap off the screen edges, and an interface element at
    // the point would take the tap instead of the object.
    if (screen.z <= 0.0f || point.x < 10.0f || point.y < 10.0f ||
        point.x > static_cast<float>(Engine::Screen::width()) - 10.0f ||
        point.y > static_cast<float>(Engine::Screen::height()) - 10.0f ||
        Engine::UI::EventSystem::RaycastTop(point)) {
        return std::nullopt;
    }
    return point;
}

}  // namespace

TourBot::TourBot(std::uint32_t seed, Hooks hooks) : hooks_(std::move(hooks)) {
    const std::uint32_t bits = SeedBits(seed);
    // The coin press comes due at home visit 2 to 4 and the slots tap at cabinet visit 3 to 5.
    // With bits of 10240, the shift by 11 gives 5 and a remainder of 2, so visit 4; the shift by
    // 13 gives 1, so visit 4 too.
    moreCoinsAtVisit_ = 2 + static_cast<int>((bits >> 11) % 3u);
    moreSlotsAtVisit_ = 3 + static_cast<int>((bits >> 13) % 3u);
}

bool TourBot::Step(long frame) {
    auto* registry = CanvasManager::TryInstance();
    if (!registry) {
        return false;
    }
    // The collection is asked about first, so the home menu does not get the step while the
    // collection is up.
    if (registry->HasScreen(eUIName::CollectionPopup) &&
        registry->IsShowing(eUIName::CollectionPopup)) {
        return CollectionStep(frame);
    }
    return HomeMenuStep(frame);
}

bool TourBot::HomeMenuStep(long frame) {
    HomeMenuBase* menu = HomeMenuBase::IsInstanceValid() ? HomeMenuBase::Instance() : nullptr;
    if (!menu || !menu->isShowing()) {
        // Forgetting the screen makes the menu's next appearance count as a new visit.
        screen_ = nullptr;
        return false;
    }
    if (screen_ != menu) {
        screen_ = menu;
        seen_ = frame;
        ++homeVisits_;
    }
    // The visit number is a lower bound, not an exact match: if a popup covers the menu throughout
    // the due visit, the press comes on a later one.
    if (moreCoins_ || homeVisits_ < moreCoinsAtVisit_ || frame - seen_ < kSettle ||
        PopupOver(menu)) {
        return false;
    }
    // Set before the button is looked up, so the one attempt is spent even when there is no point
    // to press.
    moreCoins_ = true;
    const CurrencyManager* bar = menu->currency.Get();
    Engine::UI::Button* coins = bar ? bar->coinButton.Get() : nullptr;
    const std::optional<glm::vec2> point = coins ? PressPointOf(coins->gameObject()) : std::nullopt;
    if (!point) {
        return false;
    }
    std::printf("autoplay: HomeMenu: pressing the coin counter's plus (more coins)\n");
    hooks_.click(*point);
    return true;
}

bool TourBot::CollectionStep(long frame) {
    CollectionPopup* collection = CollectionPopup::Instance();
    if (screen_ != collection) {
        screen_ = collection;
        seen_ = frame;
        // Visits with showAnimHome set are the ones after a won level; browsing from the home menu
        // does not bring the slots tap closer.
        cabinetVisits_ += collection->showAnimHome ? 1 : 0;
    }
    if (frame - seen_ < kSettle || PopupOver(collection)) {
        return false;
    }
    // Browsing the rooms from the home menu, once a second room is open: the room picker.
    const GameData* data = GameData::TryInstance();
    if (!collection->showAnimHome) {
        if (roomPicker_ || !data || data->CabinetCollectionCount() < 2 ||
            !collection->selectRoomButton) {
            return false;
        }
        const std::optional<glm::vec2> point =
            PressPointOf(collection->selectRoomButton->gameObject());
        if (!point) {
            return false;
        }
        // Set once a point is found, so a picker that cannot be pressed yet is tried again on
        // later frames.
        roomPicker_ = true;
        std::printf("autoplay: CollectionPopup: pressing the room picker\n");
        hooks_.click(*point);
        return true;
    }
    // After a won level, once its item has reached its shelf (NEXT LEVEL shows).
    if (!collection->nextLevelButton || !collection->nextLevelButton->isActiveAndEnabled()) {
        return false;
    }
    if (!moreSlots_ && cabinetVisits_ >= moreSlotsAtVisit_) {
        const CollectionManager* shelves = CollectionManager::TryInstance();
        if (!shelves) {
            return false;
        }
        // The first cabinet whose button can be tapped is used. If there is none, moreSlots_ stays
        // false and the search runs again on the next frame.
        for (const auto& cabinet : shelves->listCabinet) {
            const std::optional<glm::vec2> point =
                cabinet ? TapPoint(cabinet->moreSlotButton.Get()) : std::nullopt;
            if (point) {
                moreSlots_ = true;
                std::printf("autoplay: CollectionPopup: tapping a cabinet's more-slots button\n");
                hooks_.click(*point);
                return true;
            }
        }
    }
    return false;
}

}  // namespace Shinebox
