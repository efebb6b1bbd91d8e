#pragma once

#include "engine/Core/Ref.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
namespace UI {
class Button;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;
class PopupAnimatorController;

// Free coins for a rewarded ad, offered when the player lacks coins or taps the coin counter:
// each ad watched pays the remote coinAdsAmount, flown to the counter; the popup stays open until
// closed (its close button or the dimmed area around the panel). Registry name MoreCoin, no
// arguments. Main thread only.
class MoreCoinPopup : public Halvek::UIManager::SingletonUI<MoreCoinPopup> {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Button> coinFreeButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> closeOutsideButton;
    Engine::Ref<Engine::UI::Text> coinFreeAmountTxt;
    Engine::Ref<Engine::UI::RectTransform> startCoinPosFree;
    Engine::Ref<CurrencyManager> currency;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;

    // The remote coins of one ad.
    static int CoinAdsAmount();

    void Init(const Halvek::UIManager::UIArgs& args) override;
    void CoinFreeClick();
    void CloseClick();
    void EventEndAnimClosePopup();

protected:
    void Awake() override;

private:
    void OnAdsReward(bool success);

    bool closing_ = false;
};
