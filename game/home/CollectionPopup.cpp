/*
 * Runs the collection screen in two modes that Init picks from its boolean: after a win the
 * buttons stay hidden until a delayed next-level button appears, otherwise the view switch, the
 * room picker and the close button are there at once. ViewRoomClick flips isViewRoom and blocks
 * the controls until the camera reports its arrival. The drag hint follows the player data and can
 * be hidden from outside through DecorHint::onDone. The close and next-level buttons share
 * LeaveClick.
 */
#include "game/home/CollectionPopup.h"
#include "game/Canvas/LocalizedText.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/config/RemoteConfigManager.h"
#include "game/home/DecorHint.h"
#include "game/home/HomeManager.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kViewCollectionText = "collection.view_collection";
constexpr const char* kViewRoomText = "collection.view_room";

void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

bool DecorHintDone() {
    const GameData* data = GameData::TryInstance();
    // ShowDecorTut turns true with the player's first drag press in a room; without player data
    // the hint counts as done and stays hidden.
    return !data || data->ShowDecorTut();
}

}  // namespace

void CollectionPopup::Awake() {
    SingletonUI::Awake();
    // The callback holds a Ref instead of a bare this, because it is stored outside the popup and
    // must do nothing once the popup is gone.
    DecorHint::onDone = [self = Engine::Ref<CollectionPopup>(this)] {
        if (CollectionPopup* popup = self.Get()) {
            popup->HideDecorTut();
        }
    };
}

void CollectionPopup::OnDestroy() {
    DecorHint::onDone = nullptr;
}

void CollectionPopup::Start() {
    if (auto* b = closeButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &CollectionPopup::LeaveClick));
    }
    if (auto* b = nextLevelButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &CollectionPopup::LeaveClick));
    }
    if (auto* b = viewRoomButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &CollectionPopup::ViewRoomClick));
    }
    if (auto* b = selectRoomButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &CollectionPopup::SelectRoomClick));
    }
}

void CollectionPopup::Init(const Halvek::UIManager::UIArgs& args) {
    // The type is tested first because any_cast by value throws on another type; without a
    // boolean, showAnimHome keeps its value.
    if (!args.empty() && args[0].type() == typeid(bool)) {
        showAnimHome = std::any_cast<bool>(args[0]);
    }
    isViewRoom = false;
    SetShown(decorTut, false);
    SetShown(blockClick, false);
    SetShown(closeButton.Get(), !showAnimHome);
    // A delay still running from an earlier opening would show the next-level button in browsing
    // mode.
    StopRoutine("ShowNext");
    if (showAnimHome) {
        SetShown(viewRoomButton.Get(), false);
        SetShown(selectRoomButton.Get(), false);
        SetShown(nextLevelButton.Get(), false);
        StartRoutine(ShowNextLater(), "ShowNext");
    } else {
        SetShown(viewRoomButton.Get(), true);
        SetShown(selectRoomButton.Get(), true);
        if (auto* text = viewBtnTxt.Get()) {
            Localize(text, kViewCollectionText);
        }
        SetShown(nextLevelButton.Get(), false);
        SetShown(decorTut, !DecorHintDone());
    }
    // The camera was placed by the opener; from now on the newest room is the current one.
    if (GameData* data = GameData::TryInstance()) {
        // Rooms count from 1, so the number of open rooms is also the newest room's number.
        data->SetCurrentTheme(data->CabinetCollectionCount());
    }
}

Engine::Routine CollectionPopup::ShowNextLater() {
    co_await Engine::Wait(kNextLevelDelay);
    SetShown(nextLevelButton.Get(), true);
}

void CollectionPopup::SetSwitching(bool moving) {
    SetShown(viewRoomButton.Get(), !moving);
    SetShown(selectRoomButton.Get(), !moving);
    SetShown(blockClick, moving);
}

void CollectionPopup::ViewRoomClick() {
    HomeManager* home = HomeManager::TryInstance();
    const bool toCabinets = !isViewRoom;
    // Changes at the click, not on arrival, so IsViewRoom names the view the camera is heading
    // for.
    isViewRoom = toCabinets;
    SetSwitching(true);
    if (toCabinets) {
        SetShown(decorTut, false);
    }
    const Engine::Ref<CollectionPopup> self(this);
    auto arrived = [self, toCabinets] {
        CollectionPopup* popup = self.Get();
        if (!popup) {
            return;
        }
        popup->SetSwitching(false);
        if (auto* text = popup->viewBtnTxt.Get()) {
            // The label offers the other view: at the cabinets it names the way to the room.
            Localize(text, toCabinets ? kViewRoomText : kViewCollectionText);
        }
        if (!toCabinets) {
            SetShown(popup->decorTut, !DecorHintDone());
        }
    };
    if (home) {
        home->CamCollectionSetup(!toCabinets, arrived);
    } else {
        // With no camera to wait for, the arrival runs at once; otherwise the buttons would stay
        // hidden and blockClick shown.
        arrived();
    }
}

void CollectionPopup::LeaveClick() {
    auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    const auto game = remote ? remote->GetGameRemote() : nullptr;
    if (game && game->ShowAdsOnStarCollect) {
        if (auto* api = API::TryInstance()) {
            // No callback is given: the steps below run whether or not an ad is shown.
            api->ShowFull(nullptr, API::Location::collection_popup);
        }
    }
    if (HomeManager* home = HomeManager::TryInstance()) {
        home->CamSetup(CamPosType::Home);
        home->CheckShowOnlyPopup();
    }
    HomeManager::OpenScreen(eUIName::HomeMenu, {true});
    Pop();
}

void CollectionPopup::SelectRoomClick() {
    HomeManager::OpenScreen(eUIName::CollectionPickPopup);
}

void CollectionPopup::HideDecorTut() {
    SetShown(decorTut, false);
}
