#pragma once

#include <functional>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/config/CatalogueTypes.h"
#include "game/core/EventDispatcher.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class PreviewImage;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

class ShopSkinMenu;

// One tile of the skin shop: the skin's picture (or its model turning in a preview), the lock
// and the buy button (coins with the price, or rewarded ads) while it is not owned, and the
// "selected" frame on the kind's pick. A skin unlocked by ads takes its number of them; each ad
// watched is saved at once (ListSkinAdsID) and the button shows how many of them are watched
// ("1/3") when it takes more than one. Touching it selects an owned skin and buys one that is
// not. Refreshes on UpdateShopSkin while shown. Main thread only.
class SkinShopItem : public Engine::Component {
public:
    static constexpr int kNoData = -10;

    // --- Set in the template ---
    Engine::Ref<ShopSkinMenu> shopSkinMenu;
    Engine::Ref<Engine::UI::Image> playerImg;
    Engine::Ref<Engine::GameObject> lockObject;
    Engine::Ref<Engine::GameObject> frameImage;
    Engine::Ref<Engine::UI::RectTransform> frameRect;
    Engine::Ref<Engine::UI::Text> selectedTxt;
    Engine::Ref<Engine::GameObject> listBtnParent;
    Engine::Ref<Engine::UI::Button> buyCoinBtn;
    Engine::Ref<Engine::UI::Button> buyAdsBtn;
    Engine::Ref<Engine::UI::Text> prizeTxt;
    Engine::Ref<Engine::UI::Text> adsProgressTxt;  // on the ad button: ads watched of needed
    Engine::Ref<Engine::UI::Button> selectButton;
    // Optional: the skin's model, made under `previewParent` once the tile knows its skin, and
    // shown in `preview`.
    Engine::Ref<Engine::UI::PreviewImage> preview;
    Engine::Ref<Engine::Transform> previewParent;
    std::function<Engine::GameObject*(Engine::Transform* parent, SkinShopType kind, int id)>
        modelFactory;

    // --- State ---
    int idSkin = kNoData;
    int price = 0;
    SkinShopType skinShopType = SkinShopType::Gun;
    SkinPlayerType skinPlayerType = SkinPlayerType::Coin;
    int adsNeeded = 1;  // rewarded ads an ad skin takes

    // Only the first call has an effect: the skin, its kind, how it unlocks, its price and (for
    // an ad skin) how many ads it takes (at least one).
    void SetData(int id, SkinShopType kind, SkinPlayerType unlock, int cost, int ads = 1);
    // Rewarded ads watched towards this skin, as saved.
    int AdsWatched() const;
    // The id of a skin's record in ListSkinAdsID: the kinds share skin ids, so a gun's record
    // is its id, a knife's 1000 + its id and a hammer's 2000 + its id.
    static int AdsProgressId(SkinShopType kind, int id);
    void CheckItem();
    bool Owned() const;
    // Owned: select it; not owned: buy it (coins or an ad).
    void ItemClick(bool isBuySkin);
    void PressBtn();
    void PressedCoinBtn();
    void PressedAdsBtn();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdateShopSkin(Engine::Component* sender, const std::any& payload);
    void Obtain();
    // A rewarded ad towards the skin has been watched: saved, and the skin unlocked on the last.
    void WatchedAd();

    Halvek::EventCallback listener_;
    bool listening_ = false;
};
