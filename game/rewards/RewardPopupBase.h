#pragma once

#include <vector>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "engine/Render/Sprite.h"
#include "game/Canvas/SingletonUI.h"
#include "game/config/CatalogueTypes.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;
class PopupAnimatorController;

// The shared reward popup that the lucky wheel, the daily reward, the gift box and the skin shop
// push (with no argument, or the screen it came from) and then fill with Reward: coins and
// diamonds (collect, or x2 through a rewarded ad), a gun skin (the caller's, or a random locked
// one it picks), or another kind. Collecting grants once, pays through the reward flights, and
// closes once they end; the action set with SetNext runs once when the popup is gone. Registry
// name RewardPopup. Main thread only.
class RewardPopupBase : public Halvek::UIManager::SingletonUI<RewardPopupBase> {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Image> img_reward;
    std::vector<Engine::SpriteRef> listSprite;   // 0 coin, 1 diamond, 2 generic skin
    Engine::Ref<Engine::GameObject> skeGraphic;  // optional: the generic skin's animated picture
    Engine::Ref<Engine::GameObject> skinContent;
    std::vector<Engine::Ref<Engine::GameObject>> listGun;  // one picture per gun id
    Engine::Ref<Engine::UI::Text> txt_value;
    Engine::Ref<Engine::GameObject> obj_value;
    Engine::Ref<Engine::UI::Text> titleTxt;
    Engine::Ref<Engine::UI::Button> btn_collect;
    Engine::Ref<Engine::UI::Button> btn_collectX2;
    Engine::Ref<Engine::UI::Button> btn_collectAds;
    Engine::Ref<Engine::UI::Button> btn_collectSkin;
    Engine::Ref<Engine::UI::Button> btn_nothanks;
    Engine::Ref<Engine::GameObject> btn_collectCurrency;  // holds btn_collect and btn_collectX2
    Engine::Ref<Engine::UI::RectTransform> startCoinPos;
    Engine::Ref<CurrencyManager> currency;
    Engine::Ref<Engine::GameObject> blockClick;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    float noThanksDelay = 3.0f;  // seconds of game time

    // --- State ---
    int value = 0;
    ItemResourceType itemResourceType = ItemResourceType::Coin;
    bool collect = false;
    int gainValue = 0;
    bool isGained = false;
    int skinId = 0;
    Engine::Action action;
    eUIName uiShow = eUIName::None;

    void Init(const Halvek::UIManager::UIArgs& args) override;
    // What to show and grant: `value` is the amount or, for a gun with `collect`, the gun id;
    // with `isAds` the reward is offered only through a rewarded ad.
    void Reward(ItemResourceType type, int value, bool isAds, bool collect);
    // Grants once (doubled with `isAds`), then closes once the reward has arrived.
    void GetReward(int value, bool isAds, bool collect);
    void SetNext(Engine::Action next) { action = std::move(next); }
    // Runs once when the prize has been paid (the collect pressed), before the popup closes.
    void SetOnGained(Engine::Action gained) { onGained_ = std::move(gained); }

    // The locked guns flagged for the popup in the remote skin list (by id), in order.
    static std::vector<int> GunCandidates();

    void CollectClick();
    void CollectX2Click();
    void CollectAdsClick();
    void CollectSkinClick();
    void NoThanksClick();
    void Close();
    void EventEndAnimClosePopup();

protected:
    void Awake() override;

private:
    void ShowOnlyGun(int id);
    void OnAdsReward(bool success);
    Engine::Routine ShowNoThanksLater();

    bool closing_ = false;
    Engine::Action onGained_;
};
