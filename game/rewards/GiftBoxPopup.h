#pragma once

#include <any>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"
#include "game/Canvas/SingletonUI.h"
#include "game/core/EventDispatcher.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
}
}  // namespace Engine

class PopupAnimatorController;

// The popup after a level with a gift is won: the level scene's gift box is shown, "OPEN" (or a
// tap on the box) opens it, and when the box reports it is open the gift gun appears, is unlocked
// and selected, and "COLLECT" takes the player on (an interstitial from the fourth level on, then
// the home view). The gift gun is the level flow's SkinId. Registry name GiftBoxPopup, no
// arguments. Main thread only.
//
// The popup's backdrop lets the box be seen and takes the presses on it: a press and release that
// the main camera sees on the box go to the box (its own tap rule).
class GiftBoxPopup : public Halvek::UIManager::SingletonUI<GiftBoxPopup>,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IPointerUpHandler {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Button> openButton;
    Engine::Ref<Engine::UI::Button> collectButton;
    // One picture per gun id, indexed by id.
    std::vector<Engine::Ref<Engine::GameObject>> listGun;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    float gunShowSeconds = 0.4f;

    // --- State ---
    // The box shown for this gift: the level scene's gift box.
    Engine::Ref<Engine::GameObject> giftBox;
    // The gun granted when the box opened (0 until then).
    int grantedGun = 0;

    void Init(const Halvek::UIManager::UIArgs& args) override;

    void OpenClick();
    void CollectClick();
    // The closing clip's end.
    void EventEndAnimClosePopup();

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void OnEndOpenGiftBox(Engine::Component* sender, const std::any& payload);
    void StopListening();

    Halvek::EventCallback endOpenListener_;
    bool listening_ = false;
    bool granted_ = false;
    bool closing_ = false;
    bool pressOnBox_ = false;
};
