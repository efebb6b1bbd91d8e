/*
 * Runs the skin shop's three tabs and fills the open tab's tiles from the remote skin list. Init
 * copies the saved selections into the touched and picked ids, then opens the first tab through
 * PressedTabBtn, which the tab buttons use as well. PressedTabBtn swaps the grids, hands the tiles
 * their data and posts UpdateShopSkin so that they redraw. The tiles call back through SetPick,
 * SetTouched and CurrentPick, so the picks kept here decide which owned skin is drawn as chosen.
 */
#include "game/rewards/ShopSkinMenu.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Easing/Ease.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/config/GameConfig.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"
#include "game/rewards/SkinShopItem.h"
#include "game/rewards/TabObjectUI.h"

namespace {

using Halvek::Analytics::AnalyticID::LocationTracking;

// The pointer still belongs to GameConfig. Null means there is no catalogue, and PressedTabBtn
// then hides the tab's tiles.
const SkinResourcesData* Catalogue(SkinShopType kind) {
    const GameConfig* config = GameConfig::TryInstance();
    if (!config) {
        return nullptr;
    }
    switch (kind) {
        case SkinShopType::Gun:
            return config->gunResourceData.get();
        case SkinShopType::Knife:
            return config->knifeResourceData.get();
        case SkinShopType::Hammer:
            return config->hammerResourceData.get();
    }
    return nullptr;
}

int Selected(SkinShopType kind) {
    const GameData* data = GameData::TryInstance();
    if (!data) {
        return 0;
    }
    switch (kind) {
        case SkinShopType::Gun:
            return data->GunSelectedID();
        case SkinShopType::Knife:
            return data->KnifeSelectedID();
        case SkinShopType::Hammer:
            return data->HammerSelectedID();
    }
    return 0;
}

}  // namespace

void ShopSkinMenu::Awake() {
    SingletonUI::Awake();
    for (std::size_t i = 0; i < tabObjects.size(); ++i) {
        TabObjectUI* tab = tabObjects[i].Get();
        if (tab && tab->tabButton) {
            const int index = static_cast<int>(i);
            tab->tabButton->onClick.Add([this, index] { PressedTabBtn(index); });
        }
    }
    if (closeButton) {
        closeButton->onClick.Add(Engine::Action::Bind(this, &ShopSkinMenu::CloseClick));
    }
}

std::vector<Engine::Ref<SkinShopItem>>& ShopSkinMenu::Items(SkinShopType kind) {
    switch (kind) {
        case SkinShopType::Knife:
            return knifeItems;
        case SkinShopType::Hammer:
            return hammerItems;
        case SkinShopType::Gun:
            break;
    }
    return gunItems;
}

int ShopSkinMenu::CurrentPick(SkinShopType kind) const {
    switch (kind) {
        case SkinShopType::Knife:
            return currentKnifePick;
        case SkinShopType::Hammer:
            return currentHammerPick;
        case SkinShopType::Gun:
            break;
    }
    return currentGunPick;
}

void ShopSkinMenu::SetPick(SkinShopType kind, int id) {
    switch (kind) {
        case SkinShopType::Gun:
            currentGunPick = id;
            break;
        case SkinShopType::Knife:
            currentKnifePick = id;
            break;
        case SkinShopType::Hammer:
            currentHammerPick = id;
            break;
    }
}

// The touched id also follows a locked skin the player presses, whereas a press moves the pick
// only to an owned or newly obtained one.
void ShopSkinMenu::SetTouched(SkinShopType kind, int id) {
    switch (kind) {
        case SkinShopType::Gun:
            gunIndex = id;
            break;
        case SkinShopType::Knife:
            knifeIndex = id;
            break;
        case SkinShopType::Hammer:
            hammerIndex = id;
            break;
    }
}

void ShopSkinMenu::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    skinPlayerType = SkinPlayerType::Ads;
    // The picks have to be in place before PressedTabBtn posts its event, since the tiles compare
    // their own id with them.
    for (SkinShopType kind : {SkinShopType::Gun, SkinShopType::Knife, SkinShopType::Hammer}) {
        SetTouched(kind, Selected(kind));
        SetPick(kind, Selected(kind));
    }
    for (std::size_t i = 0; i < tabObjects.size(); ++i) {
        if (TabObjectUI* tab = tabObjects[i].Get()) {
            i == 0 ? tab->Select() : tab->UnSelect();
        }
        if (Engine::GameObject* grid = contents[i].Get()) {
            grid->SetActive(i == 0);
        }
    }
    // skinShopType may still name the tab of an earlier opening: if that was 2, this call closes
    // tab 2 and opens tab 0.
    PressedTabBtn(0);
    if (Engine::GameObject* panel = popup.Get()) {
        // A tween left from an earlier opening would go on writing the scale, so it is stopped
        // before the panel starts again from 0.
        Engine::Tween::Kill(panel->transform());
        panel->transform()->SetLocalScale(glm::vec3(0.0f));
        Engine::Tween::Scale(panel->transform(), 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
    }
}

void ShopSkinMenu::PressedTabBtn(int index) {
    if (index < 0 || index > 2) {
        return;
    }
    // The old tab is closed before the new one is opened, so pressing the tab that is already open
    // leaves it shown.
    const auto open = static_cast<std::size_t>(skinShopType);
    if (TabObjectUI* tab = tabObjects[open].Get()) {
        tab->UnSelect();
    }
    if (Engine::GameObject* grid = contents[open].Get()) {
        grid->SetActive(false);
    }
    const auto chosen = static_cast<std::size_t>(index);
    if (TabObjectUI* tab = tabObjects[chosen].Get()) {
        tab->Select();
    }
    if (Engine::GameObject* grid = contents[chosen].Get()) {
        grid->SetActive(true);
    }
    skinShopType = static_cast<SkinShopType>(index);
    SetTouched(skinShopType, Selected(skinShopType));

    const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    const auto offer = remote ? remote->GetSkinConfig() : nullptr;
    const SkinResourcesData* catalogue = Catalogue(skinShopType);
    std::vector<Engine::Ref<SkinShopItem>>& tiles = Items(skinShopType);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SkinShopItem* tile = tiles[i].Get();
        if (!tile) {
            continue;
        }
        // The three tabs read the same id list by position. With 5 ids and 8 tiles, tiles 5 to 7
        // are hidden; without an offer the whole grid is. The -1 is not looked up in the
        // catalogue, as listed is tested first.
        const bool listed = offer && i < offer->ListTotalSkin.size();
        const int id = listed ? offer->ListTotalSkin[i] : -1;
        // A position past the list, or a skin this tool does not have, shows no tile.
        const bool shown = listed && catalogue && catalogue->GetSkinResourceInfo(id);
        tile->gameObject()->SetActive(shown);
        if (!shown) {
            continue;
        }
        // A non-zero unlock kind is an ad skin, and the number of rewarded ads it takes.
        const int ads = i < offer->TypeSkinResource.size() ? offer->TypeSkinResource[i] : 0;
        const int cost = i < offer->Cost.size() ? offer->Cost[i] : 0;
        // Type 3 makes an ad tile that needs 3 ads; type 0 with cost 500 makes a coin tile at 500.
        // A tile that already has its data ignores this call.
        tile->SetData(id, skinShopType, ads != 0 ? SkinPlayerType::Ads : SkinPlayerType::Coin, cost,
                      ads);
    }
    // Posted after the loop, so the tiles redraw with their ids in place, including those that
    // were filled earlier and skipped SetData.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
}

void ShopSkinMenu::CloseClick() {
    const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    // Without the remote config no ad is asked for; the shop is popped either way and does not use
    // the ad's result.
    if (remote && remote->GetGameRemote()->ShowAdsOnStarCollect) {
        if (API* ads = API::TryInstance()) {
            ads->ShowFull(AdsCallback([](bool) {}), LocationTracking::skin_popup);
        }
    }
    BaseUI::Pop();
}
