/*
 * Announces a new room and runs the caller's action after the popup has closed. Init stores the
 * action, CloseClick starts the close, and EventEndAnimClosePopup pops the screen and then runs
 * it.
 */
#include "game/home/NewRoomPopup.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "game/Audio/AudioManager.h"
#include "game/home/PopupClose.h"

void NewRoomPopup::Awake() {
    PopupClose::OnClipEnd(popupAnimatorController.Get(),
                          Engine::Action::Bind(this, &NewRoomPopup::EventEndAnimClosePopup));
}

void NewRoomPopup::Start() {
    if (Engine::UI::Button* b = closeButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &NewRoomPopup::CloseClick));
    }
}

void NewRoomPopup::Init(const Halvek::UIManager::UIArgs& args) {
    closing_ = false;
    // Cleared first, so an opening without an action can't run the one left from an earlier
    // opening.
    callback = nullptr;
    if (!args.empty() && args[0].type() == typeid(Engine::Action)) {
        callback = std::any_cast<Engine::Action>(args[0]);
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup, 1.0f);
    }
}

void NewRoomPopup::CloseClick() {
    if (closing_) {
        return;
    }
    closing_ = true;
    PopupClose::Play(popupAnimatorController.Get(), [this] { EventEndAnimClosePopup(); });
}

void NewRoomPopup::EventEndAnimClosePopup() {
    if (!isShowing()) {
        return;
    }
    // The action is moved into a local and the member emptied before Pop, so it runs at most once
    // and no longer depends on the popup's state. It comes after Pop so that a screen it opens
    // isn't the one popped.
    Engine::Action next = std::move(callback);
    callback = nullptr;
    Pop();
    if (next) {
        next();
    }
}
