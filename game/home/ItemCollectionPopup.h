#pragma once

#include "engine/Core/Ref.h"
#include "game/Canvas/BaseUI.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class PreviewImage;
class Text;
}  // namespace UI
}  // namespace Engine

struct ItemCollectionInfo;
class PopupAnimatorController;

// One collected item (ItemCollectionPopup), opened with its catalogue record: its 3D preview,
// its name and its price. SELL is final: the item leaves the collection and the shelves (the
// later items shift back one slot), its price in coins flies to the collection screen's coin
// counter and the popup closes. Main thread only.
class ItemCollectionPopup : public Halvek::UIManager::BaseUI {
public:
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    Engine::Ref<Engine::UI::Text> objNameTxt;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> sellButton;
    Engine::Ref<Engine::UI::Text> coinSellAmountTxt;
    Engine::Ref<Engine::Transform> itemPos;
    Engine::Ref<Engine::UI::PreviewImage> itemPreview;
    Engine::Ref<Engine::GameObject> blockClick;
    const ItemCollectionInfo* itemCollectionInfo = nullptr;
    Engine::Ref<Engine::GameObject> itemUI;  // the preview shown

    void Init(const Halvek::UIManager::UIArgs& args) override;
    void SellClick();
    void CloseClick();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void EventEndAnimClosePopup();
    bool closing_ = false;
};
