#pragma once

#include "engine/Core/Ref.h"
#include "game/Canvas/BaseUI.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

class PopupAnimatorController;

// The purchase offer (BuySlotPopup): opened with a cabinet number it sells one more row of
// slots for that cabinet ("MORE SLOT"), without one a new cabinet ("NEW CABINET"), at the
// remote collection prices. Too few coins opens the free-coin popup over it and charges
// nothing. Main thread only.
class MoreSlotPopup : public Halvek::UIManager::BaseUI {
public:
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> buySlotButton;
    Engine::Ref<Engine::UI::Button> closeOutsideButton;
    Engine::Ref<Engine::UI::Text> valueTxt;
    Engine::Ref<Engine::UI::Text> infoTxt;
    Engine::Ref<Engine::UI::Text> titleTxt;
    int cabinetId = 0;
    bool isBuySlot = false;

    void Init(const Halvek::UIManager::UIArgs& args) override;
    void BuyClick();
    void CloseClick();
    // The price of the offer shown.
    int Price() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void EventEndAnimClosePopup();
    bool closing_ = false;
};
