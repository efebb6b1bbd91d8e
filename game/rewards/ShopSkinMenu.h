#pragma once

#include <array>
#include <vector>

#include "engine/Core/Ref.h"
#include "game/Canvas/SingletonUI.h"
#include "game/config/CatalogueTypes.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
}
}  // namespace Engine

class SkinShopItem;
class TabObjectUI;

// The skin shop: a tab per tool (gun, knife, hammer), each a grid of the skins of the remote skin
// list, bought with coins or unlocked by one rewarded ad; owned skins are selected with a touch.
// Registry name SkinPopup; its arguments are ignored. Main thread only.
class ShopSkinMenu : public Halvek::UIManager::SingletonUI<ShopSkinMenu> {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::GameObject> popup;  // the panel that scales in
    Engine::Ref<Engine::UI::Button> closeButton;
    std::array<Engine::Ref<TabObjectUI>, 3> tabObjects;
    std::array<Engine::Ref<Engine::GameObject>, 3> contents;
    std::vector<Engine::Ref<SkinShopItem>> gunItems, knifeItems, hammerItems;

    // --- State ---
    SkinShopType skinShopType = SkinShopType::Gun;
    SkinPlayerType skinPlayerType = SkinPlayerType::Ads;
    int gunIndex = 0, knifeIndex = 0, hammerIndex = 0;
    int currentGunPick = 0, currentKnifePick = 0, currentHammerPick = 0;

    void Init(const Halvek::UIManager::UIArgs& args) override;
    void PressedTabBtn(int index);
    void CloseClick();

    int CurrentPick(SkinShopType kind) const;
    void SetPick(SkinShopType kind, int id);
    void SetTouched(SkinShopType kind, int id);
    std::vector<Engine::Ref<SkinShopItem>>& Items(SkinShopType kind);

protected:
    void Awake() override;
};
