#pragma once

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "game/Canvas/BaseUI.h"

namespace Engine::UI {
class Button;
}

class PopupAnimatorController;

// The new room's announcement (NewRoomUnlockPopup), opened with the action to run once it has
// closed (the result flow's way on to the collection). Main thread only.
class NewRoomPopup : public Halvek::UIManager::BaseUI {
public:
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Action callback;

    void Init(const Halvek::UIManager::UIArgs& args) override;
    void CloseClick();

protected:
    void Awake() override;
    void Start() override;

private:
    void EventEndAnimClosePopup();
    bool closing_ = false;
};
