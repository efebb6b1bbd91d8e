/*
 * Drives the home menu: wires its buttons, refreshes the level text and spin badge when shown, and
 * closes through the popup's clip or at once. Going to the level takes two steps: GoToLevel moves
 * the view and sets openLevelAfterClose_, then the end of the closing pops the menu and pushes the
 * level screen. Init also finishes the return from a won level, setting up the next one and
 * passing the won item to the cabinets or destroying it.
 */
#include "game/home/HomeMenuBase.h"
#include "game/Canvas/LocalizedText.h"

#include <set>
#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/home/CollectionManager.h"
#include "game/home/DecorController.h"
#include "game/home/HomeManager.h"
#include "game/rewards/SpinPopup.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kLevelText = "common.level";             // "LEVEL {0}"
constexpr const char* kTypeControlText = "home.type_control";  // "Type control: {0}"

using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::UIArgs;

void Bind(const Engine::Ref<Engine::UI::Button>& button, Engine::Action action) {
    if (Engine::UI::Button* b = button.Get()) {
        b->onClick.Add(std::move(action));
    }
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetShown(const Engine::Ref<Engine::UI::Button>& button, bool shown) {
    if (Engine::UI::Button* b = button.Get()) {
        b->gameObject()->SetActive(shown);
    }
}

bool SelectLevelTestOn() {
    // A missing service or a null config counts as off, which keeps the level picker's button
    // hidden.
    auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    const auto game = remote ? remote->GetGameRemote() : nullptr;
    return game && game->SelectLevelTest;
}

}  // namespace

void HomeMenuBase::Awake() {
    SingletonUI::Awake();
    // The shared close clip ends by raising the screen's own event.
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &HomeMenuBase::EventEndAnimClosePopup));
        }
    }
}

void HomeMenuBase::Start() {
    // Wired here rather than in OnEnable, because Bind adds a handler with each call and reopening
    // the menu would stack them.
    Bind(playBtn, Engine::Action::Bind(this, &HomeMenuBase::PlayBtnClick));
    Bind(spinBtn, Engine::Action::Bind(this, &HomeMenuBase::SpinBtnClick));
    Bind(settingBtn, Engine::Action::Bind(this, &HomeMenuBase::SettingsBtnClick));
    Bind(skinShopBtn, Engine::Action::Bind(this, &HomeMenuBase::SkinShopBtnClick));
    Bind(dailyRewardBtn, Engine::Action::Bind(this, &HomeMenuBase::DailyRewardBtnClick));
    Bind(collectionBtn, Engine::Action::Bind(this, &HomeMenuBase::CollectionBtnClick));
    Bind(selectLevelBtn, Engine::Action::Bind(this, &HomeMenuBase::SelectLevelBtnClick));
}

void HomeMenuBase::OnEnable() {
    // A menu disabled in the middle of closing would otherwise come back with closing_ set and
    // ignore Play.
    closing_ = false;
    openLevelAfterClose_ = false;
    SetShown(selectLevelContent, false);
    SetShown(selectLevelBtn, SelectLevelTestOn());
    // Done at once because the routine below first checks a second later.
    RefreshSpinBadge();
    StartRoutine(WatchSpinBadge(), "WatchSpinBadge");
    // Switches back only when the auction's clip is the one playing, so other openings don't
    // restart the background music.
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance();
        audio && auctionMusic && audio->IsSameMusicClip(auctionMusic)) {
        audio->PlayMusic(Halvek::Audio::eMusicName::BGM, true);
    }
    if (Engine::UI::Text* text = levelTxt.Get()) {
        const GameData* data = GameData::TryInstance();
        // The stored level counts from 0: a CurrentLevel of 4 shows as 5, and missing data shows
        // as 1.
        Localize(text, kLevelText, {std::to_string((data ? data->CurrentLevel() : 0) + 1)});
    }
    Halvek::EventDispatcher::RegisterListener(
        Halvek::EventID::Spin, Halvek::EventCallback::Bind(this, &HomeMenuBase::OnSpin));
}

void HomeMenuBase::OnDisable() {
    Halvek::EventDispatcher::RemoveListener(
        Halvek::EventID::Spin, Halvek::EventCallback::Bind(this, &HomeMenuBase::OnSpin));
}

void HomeMenuBase::Init(const UIArgs& args) {
    // Arguments are the animate flag, then the won item. The types are compared first because
    // any_cast to a value throws on a mismatch.
    const bool animate =
        !args.empty() && args[0].type() == typeid(bool) && std::any_cast<bool>(args[0]);
    if (args.size() > 1 && args[1].type() == typeid(Engine::GameObject*)) {
        if (Engine::GameObject* item = std::any_cast<Engine::GameObject*>(args[1])) {
            CollectionManager::itemCollected = item;
        }
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get(); popup && animate) {
        popup->OpenAnimator();
    }
    // Back from a won level with the collection already open over the home view: the won item
    // flies to its shelf now that the camera is on it, and the menu waits behind the collection
    // (leaving the collection opens it again).
    CanvasManager* registry = CanvasManager::TryInstance();
    // The mere presence of a second argument counts, even a null item: {true} is a plain opening,
    // {true, nullptr} a return from a level.
    const bool backFromLevel = args.size() > 1;
    // Back from a won level: the next one is set up while the home view is shown; a won
    // decoration is brought into its room, where the result flow has put the camera.
    if (GameManager* flow = GameManager::TryInstance();
        backFromLevel && flow && flow->gameplayStatus == GameManager::GamePlayState::victory) {
        flow->SetUpStart(false);
        const GameData* data = GameData::TryInstance();
        GameConfig* config = GameConfig::TryInstance();
        HomeManager* home = HomeManager::TryInstance();
        // CurrentLevel has already moved past the won level, hence the minus one: at 5 the entry
        // read is index 4. The lower bound keeps that index from going below 0.
        if (data && config && home && data->CurrentLevel() >= 1 &&
            data->CurrentLevel() <= GameConfig::TotalLevel + 1 &&
            config->GetLevel(data->CurrentLevel() - 1).decorItem) {
            // The lookup builds rooms that are still pending. The arrival plays only if the room
            // is visible, since it takes the camera to the decoration.
            if (DecorController* room = home->GetDecorRoom();
                room && room->gameObject()->activeInHierarchy()) {
                room->SetupNewItemDecor();
            }
        }
    }
    if (backFromLevel && registry && HomeManager::IsShowing(eUIName::CollectionPopup)) {
        if (CollectionManager::itemCollected && CollectionManager::TryInstance()) {
            CollectionManager::Instance()->SetupCabinet();
        }
        BaseUI::Pop();
    } else if (Engine::GameObject* item = CollectionManager::itemCollected.Get();
               backFromLevel && item) {
        // No collection to fly the item to: it is on its shelf already.
        CollectionManager::itemCollected = nullptr;
        Engine::Destroy(item);
    }
}

void HomeMenuBase::RefreshSpinBadge() {
    SetShown(notiSpin, SpinPopup::FreeSpinReady());
}

Engine::Routine HomeMenuBase::WatchSpinBadge() {
    // The wheel's countdown runs on the wall clock: the badge comes when it has passed.
    while (true) {
        // Real time, so the check goes on while game time is paused.
        co_await Engine::WaitRealtime(1.0);
        RefreshSpinBadge();
    }
}

void HomeMenuBase::OnSpin(Engine::Component* /*sender*/, const std::any& /*payload*/) {
    // Updates the badge right at the spin instead of up to a second later.
    RefreshSpinBadge();
}

bool HomeMenuBase::Open(eUIName name, const UIArgs& args) {
    return HomeManager::OpenScreen(name, args) != nullptr;
}

void HomeMenuBase::GoToLevel() {
    if (HomeManager* home = HomeManager::TryInstance()) {
        // The menu may stand over a room (a won decoration): the level is at the work table.
        home->CamSetup(CamPosType::Home);
        home->GameplaySetup(false);
    }
    // Set before CloseClick, which finishes within the call when there is no popup controller and
    // reads the flag then.
    openLevelAfterClose_ = true;
    CloseClick();
}

void HomeMenuBase::PlayBtnClick() {
    // A second tap during the closing clip would otherwise restart the camera and gun moves.
    if (!closing_) {
        GoToLevel();
    }
}

void HomeMenuBase::SpinBtnClick() {
    Open(eUIName::SpinPopup);
}

void HomeMenuBase::SettingsBtnClick() {
    Open(eUIName::Setting, {true});
}

void HomeMenuBase::SkinShopBtnClick() {
    Open(eUIName::SkinPopup);
}

void HomeMenuBase::DailyRewardBtnClick() {}

void HomeMenuBase::CollectionBtnClick() {
    // Checked before the camera moves, so a missing screen leaves the player in the home view with
    // the menu still open.
    if (!HomeManager::HasScreen(eUIName::CollectionPopup)) {
        Open(eUIName::CollectionPopup);  // warns once
        return;
    }
    if (HomeManager* home = HomeManager::TryInstance()) {
        home->CamSetup(CamPosType::Decor);
    }
    Open(eUIName::CollectionPopup, {false});
    // Leaves at once, without the closing clip, as the camera has already jumped to the room.
    BaseUI::Pop();
}

void HomeMenuBase::SelectLevelBtnClick() {
    SetShown(selectLevelContent, true);
}

void HomeMenuBase::CloseClick() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->CloseAnimator();
    } else {
        EventEndAnimClosePopup();
    }
}

void HomeMenuBase::EventEndAnimClosePopup() {
    // Copied out because both flags are reset before the pop, so a menu opened again from here on
    // starts with clean state.
    const bool openLevel = openLevelAfterClose_;
    openLevelAfterClose_ = false;
    closing_ = false;
    // The menu leaves before the level screen is pushed, so the pop can't take the new screen
    // instead.
    BaseUI::Pop();
    if (openLevel) {
        if (CanvasManager* registry = CanvasManager::TryInstance()) {
            registry->Push(eUIName::GameplayMenu);
        }
    }
}

void HomeMenuBase::ActiveBlockClick(bool value) {
    SetShown(blockClickObj, value);
}

void HomeMenuBase::SelectTypeControl() {
    // Cycles 0, 1, 2 and back to 0, while the label counts from 1: from 2 the next value is 3 % 3
    // = 0, shown as 1. The value is static, so it outlives this menu.
    PlayerController::typeControlGun = (PlayerController::typeControlGun + 1) % 3;
    if (Engine::UI::Text* text = txtTypeControl.Get()) {
        Localize(text, kTypeControlText, {std::to_string(PlayerController::typeControlGun + 1)});
    }
}
