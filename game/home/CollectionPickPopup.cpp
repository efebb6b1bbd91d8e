/*
 * Keeps one room number, currRoomId, in step with the pager and sets the locks, the select button
 * and the room name from it and the number of open rooms. Init shows the current theme's room and
 * sends the pager there; later page changes come back through OnPageSettled. Selecting stores the
 * theme and then closes, and the camera moves only once the closing has ended.
 */
#include "game/home/CollectionPickPopup.h"
#include "game/Canvas/LocalizedText.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/ScrollPager.h"
#include "engine/UI/Text.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/CollectionPopup.h"
#include "game/home/HomeManager.h"
#include "game/home/PopupClose.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kNoelRoomText = "collection.noel_room";
constexpr const char* kModernRoomText = "collection.modern_room";

}  // namespace

void CollectionPickPopup::Awake() {
    SingletonUI::Awake();
    PopupClose::OnClipEnd(popupAnimatorController.Get(),
                          Engine::Action::Bind(this, &CollectionPickPopup::EventEndAnimClosePopup));
}

void CollectionPickPopup::Start() {
    if (auto* b = selectRoomButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &CollectionPickPopup::SelectClick));
    }
    if (auto* b = closeButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &CollectionPickPopup::CloseClick));
    }
    if (auto* pager = scroll.Get()) {
        pager->pageSettled.Add(
            Engine::Callback<void(int)>::Bind(this, &CollectionPickPopup::OnPageSettled));
    }
}

void CollectionPickPopup::Init(const Halvek::UIManager::UIArgs& /*args*/) {
    // Left set by the last closing, it would make a reopened popup ignore both select and close.
    closing_ = false;
    const GameData* data = GameData::TryInstance();
    SetRoomPage(data ? data->CurrentTheme() : 1);
    StartRoutine(GlideAtEndOfFrame(), "Glide");
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
}

Engine::Routine CollectionPickPopup::GlideAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    if (auto* pager = scroll.Get()) {
        // Pages count from 0 and rooms from 1: room 2 is page 1.
        pager->GoToPage(currRoomId - 1);
    }
}

void CollectionPickPopup::OnPageSettled(int page) {
    SetRoomPage(page + 1);
}

void CollectionPickPopup::SetRoomPage(int roomId) {
    currRoomId = roomId;
    const GameData* data = GameData::TryInstance();
    const int open = data ? data->CabinetCollectionCount() : 1;
    for (std::size_t i = 0; i < listLockRoom.size(); ++i) {
        if (Engine::GameObject* lock = listLockRoom[i].Get()) {
            // Lock i belongs to room i + 1: with two rooms open, locks 0 and 1 are hidden and lock
            // 2 shows.
            lock->SetActive(static_cast<int>(i) >= open);
        }
    }
    if (auto* b = selectRoomButton.Get()) {
        b->gameObject()->SetActive(currRoomId <= open);
    }
    if (auto* text = roomNameTxt.Get()) {
        Localize(text, currRoomId == 1 ? kNoelRoomText : kModernRoomText);
    }
}

void CollectionPickPopup::SelectClick() {
    const GameData* data = GameData::TryInstance();
    // The button is hidden on a locked room, but the test is repeated here so that a direct call
    // cannot store a locked theme, nor a late click change it during closing.
    if (closing_ || !data || currRoomId > data->CabinetCollectionCount()) {
        return;
    }
    GameData::Instance()->SetCurrentTheme(currRoomId);
    CloseClick();
}

void CollectionPickPopup::CloseClick() {
    if (closing_) {
        return;
    }
    closing_ = true;
    PopupClose::Play(popupAnimatorController.Get(), [this] { EventEndAnimClosePopup(); });
}

void CollectionPickPopup::EventEndAnimClosePopup() {
    // PopupClose gets this handler from both Awake and CloseClick, so a call that comes when the
    // popup no longer shows must not move the camera or pop again.
    if (!isShowing()) {
        return;
    }
    if (HomeManager* home = HomeManager::TryInstance()) {
        const bool cabinets =
            CollectionPopup::IsInstanceValid() && CollectionPopup::Instance()->IsViewRoom();
        home->CamSetup(cabinets ? CamPosType::Collection : CamPosType::Decor);
    }
    Pop();
}
