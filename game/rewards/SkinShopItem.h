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
// and the buy button (coins with the price, or one rewarded ad) while it is not owned, and the
// "selected" frame on the kind's pick. Touching it selects an owned skin and buys one that is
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

    // Only the first call has an effect: the skin, its kind, how it unlocks and its price.
    void SetData(int id, SkinShopType kind, SkinPlayerType unlock, int cost);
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

    Halvek::EventCallback listener_;
    bool listening_ = false;
};
