#pragma once

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;
class PopupAnimatorController;
class Stars;

// The popup after a won level: the cleaned item turning in its preview, the level's stars, the
// coins earned (100, 150 or 200 by stars), three times as many for a rewarded ad (with the remote
// diamond bonus on top), and "no thanks" after 3 s. Paying flies the coins to the counter; the
// close then hands the item to the collection in the home view (the new room's popup first when
// the second room opened), or, after the last level, goes to the plain home view. Registry name
// WinPopup; one argument, the stars to show (none: the row stays hidden). Main thread only.
class VictoryPopup : public Halvek::UIManager::SingletonUI<VictoryPopup> {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Button> rewardCoinButton;  // "x3" through a rewarded ad
    Engine::Ref<Engine::UI::Button> noThanksButton;    // the plain collect
    Engine::Ref<Engine::GameObject> blockClickObj;     // swallows taps while the coins fly
    Engine::Ref<Engine::UI::Text> valueCoinCollectedValueText;
    Engine::Ref<Engine::UI::Text> valueXCoinText;  // optional: the ad offer's amount
    Engine::Ref<Stars> stars;
    Engine::Ref<Engine::UI::Text> objectCleanedName;  // optional
    Engine::Ref<Engine::UI::RectTransform> itemPos;   // the preview is made here
    Engine::Ref<Engine::UI::RectTransform> poscoin_start;
    // The currency bar: the coins fly to its coin icon.
    Engine::Ref<CurrencyManager> currency;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    // Where the promotion strip of the operator's other games goes (empty and hidden until then).
    Engine::Ref<Engine::UI::RectTransform> moreGameSlot;
    float noThanksDelay = 3.0f;   // seconds of game time
    float itemSpinSpeed = 30.0f;  // degrees per second of real time, about the item's up axis
    float itemPreviewScale = 0.75f;

    // --- State ---
    int valueCoin = 100;
    int valueXCoin = 3;
    // The won item's preview element (its model under it); the collection owns it after the close.
    Engine::Ref<Engine::GameObject> itemCollected;

    // Coins of a victory with that many stars: 100, 150 for 2, 200 for 3.
    static int CoinsForStars(int stars);

    void Init(const Halvek::UIManager::UIArgs& args) override;

    void NoThanksClick();
    void RewardCoinClick();
    // The coins are paid: the item stays on screen and the close animation starts.
    void Close();
    // The closing clip's end: the popup goes, and the flow goes on (collection, new room, home).
    void EventEndAnimClosePopup();

    bool NoThanksShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::UI::RectTransform* CoinIcon() const;
    void MakePreview();
    void OpenCollection();
    void OnRewardAd(bool success);
    Engine::Routine ShowNoThanksLater();

    bool paying_ = false;
    bool closing_ = false;
    int completedLevel_ = 0;  // the level index won (the stored level minus one)
};
