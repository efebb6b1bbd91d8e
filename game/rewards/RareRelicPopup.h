#pragma once

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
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

class PopupAnimatorController;

// The popup after a rock level is won: the relic found in the rock, to keep for the collection
// ("COLLECT": the victory popup follows) or to send straight to the auction ("AUCTION"). Registry
// name RareRelicPopup, no arguments. Main thread only.
class RareRelicPopup : public Halvek::UIManager::BaseUI {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::Transform> itemPos;  // the relic's preview model is made here
    Engine::Ref<Engine::UI::Button> collectButton;
    Engine::Ref<Engine::UI::Button> auctionButton;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    // Optional: shows the model under itemPos, and the relic's name.
    Engine::Ref<Engine::UI::PreviewImage> itemPreview;
    Engine::Ref<Engine::UI::Text> itemName;

    // True once the player chose to keep the relic.
    bool openWin = false;

    // Shows the relic of the stored current level, plays the find sound and the opening clip.
    void Init(const Halvek::UIManager::UIArgs& args) override;

    // Keep: the close animation, then the relic joins the collection and the level advances.
    void CollectClick();
    // To the auction at once, under the loading cover.
    void AuctionClick();
    // Close with the last choice (the auction until the player chose to keep it).
    void CloseClick();
    // The closing clip's end.
    void EventEndAnimClosePopup();

    Engine::GameObject* previewObject() const { return previewObject_.Get(); }

protected:
    void Awake() override;

private:
    void ShowRelic();
    void Close();
    void KeepRelic();
    void GoToAuction();
    Engine::Routine EnterAuction();

    Engine::Ref<Engine::GameObject> previewObject_;
    bool closing_ = false;
};
