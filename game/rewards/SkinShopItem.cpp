/*
 * Draws one skin tile of the shop and carries out its purchase. SetData fixes the tile's skin and
 * the way it is unlocked, and CheckItem redraws it from the saved data and the menu's pick. A
 * press goes through ItemClick, which selects an owned skin or else passes to PressedCoinBtn or
 * PressedAdsBtn; both lead to Obtain, the ad path once enough ads are counted. UpdateShopSkin then
 * reaches the enabled tiles, so the old choice loses its frame as the new one gains it.
 */
#include "game/rewards/SkinShopItem.h"

#include <algorithm>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Easing/Ease.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/rewards/RewardFlow.h"
#include "game/rewards/RewardPopupBase.h"
#include "game/rewards/ShopSkinMenu.h"

namespace {

using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::GameSkinState;
using Halvek::Analytics::AnalyticID::LocationTracking;
using Halvek::UIManager::CanvasManager;

const char* KindName(SkinShopType kind) {
    switch (kind) {
        case SkinShopType::Knife:
            return "Knife";
        case SkinShopType::Hammer:
            return "Hammer";
        case SkinShopType::Gun:
            break;
    }
    return "Gun";
}

void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void PlayPurchase() {
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::ShopPurchase);
    }
}

// Unlocks and selects skin `id` of the kind.
void UnlockAndSelect(SkinShopType kind, int id) {
    GameData* data = GameData::TryInstance();
    if (!data) {
        return;
    }
    switch (kind) {
        case SkinShopType::Gun:
            data->UnlockGun(id);
            data->SetGunSelectedID(id);
            break;
        case SkinShopType::Knife:
            data->UnlockKnife(id);
            data->SetKnifeSelectedID(id);
            break;
        case SkinShopType::Hammer:
            data->UnlockHammer(id);
            data->SetHammerSelectedID(id);
            break;
    }
}

}  // namespace

// Gives the kinds separate keys in one saved list: kind value 1 with id 7 gives 1007. Ids have to
// stay between 0 and 999, or two kinds could share a key.
int SkinShopItem::AdsProgressId(SkinShopType kind, int id) {
    return static_cast<int>(kind) * 1000 + id;
}

// No save data, no skin yet or no matching record count as 0, and a negative saved count is raised
// to 0.
int SkinShopItem::AdsWatched() const {
    const GameData* data = GameData::TryInstance();
    if (!data || idSkin == kNoData) {
        return 0;
    }
    const int key = AdsProgressId(skinShopType, idSkin);
    for (const Halvek::SaveData::SkinAdsProgress& record : data->ListSkinAdsID()) {
        if (record.id == key) {
            return std::max(0, record.currentProgress);
        }
    }
    return 0;
}

// The first data given to the tile stays; later calls return at once, so opening the tab again
// does not build the preview model a second time.
void SkinShopItem::SetData(int id, SkinShopType kind, SkinPlayerType unlock, int cost, int ads) {
    if (idSkin != kNoData) {
        return;
    }
    idSkin = id;
    skinShopType = kind;
    skinPlayerType = unlock;
    price = cost;
    // At least 1, because the menu passes 0 ads for coin skins.
    adsNeeded = std::max(1, ads);
    SetShown(buyCoinBtn.Get(), unlock == SkinPlayerType::Coin);
    SetShown(buyAdsBtn.Get(), unlock == SkinPlayerType::Ads);
    if (Engine::UI::Text* text = prizeTxt.Get()) {
        text->SetText(std::to_string(cost));
    }
    if (modelFactory && previewParent) {
        if (Engine::GameObject* model = modelFactory(previewParent.Get(), kind, id)) {
            if (Engine::UI::PreviewImage* view = preview.Get()) {
                view->SetTarget(model);
            }
        }
    }
    // The tile may have been enabled before it had an id, in which case CheckItem returned without
    // drawing.
    CheckItem();
}

bool SkinShopItem::Owned() const {
    const GameData* data = GameData::TryInstance();
    if (!data) {
        return false;
    }
    switch (skinShopType) {
        case SkinShopType::Gun:
            return data->CheckGunUnlock(idSkin);
        case SkinShopType::Knife:
            return data->CheckKnifeUnlock(idSkin);
        case SkinShopType::Hammer:
            return data->CheckHammerUnlock(idSkin);
    }
    return false;
}

// Puts the tile in its unpicked state first and then adds the frame if it is the menu's pick, so
// it can be run again at any time. Running tweens are stopped first, as they would overwrite the
// scales set here.
void SkinShopItem::CheckItem() {
    if (idSkin == kNoData) {
        return;
    }
    Engine::UI::RectTransform* frame = frameRect.Get();
    Engine::UI::Text* label = selectedTxt.Get();
    if (frame) {
        Engine::Tween::Kill(frame);
        frame->SetLocalScale(glm::vec3(0.0f));
    }
    if (label) {
        Engine::Tween::Kill(label->transform());
        label->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    const bool owned = Owned();
    // Written as watched/needed and capped: 5 counted of 3 needed reads "3/3". Skins that take one
    // ad leave the text alone.
    if (Engine::UI::Text* progress = adsProgressTxt.Get();
        progress && skinPlayerType == SkinPlayerType::Ads && adsNeeded > 1) {
        progress->SetText(std::to_string(std::min(AdsWatched(), adsNeeded)) + "/" +
                          std::to_string(adsNeeded));
    }
    SetShown(lockObject.Get(), !owned);
    SetShown(listBtnParent.Get(), !owned);
    SetShown(frameImage.Get(), false);
    const ShopSkinMenu* menu = shopSkinMenu.Get();
    // The pick alone is not enough: a skin that is picked but not owned keeps its lock and gets no
    // frame.
    if (menu && menu->CurrentPick(skinShopType) == idSkin && owned) {
        SetShown(frameImage.Get(), true);
        SetShown(listBtnParent.Get(), false);
        if (frame) {
            Engine::Tween::Scale(frame, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);
        }
        if (label) {
            label->transform()->SetLocalScale(glm::vec3(0.5f));
            Engine::Tween::Scale(label->transform(), 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);
        }
    }
}

void SkinShopItem::ItemClick(bool /*isBuySkin*/) {
    ShopSkinMenu* menu = shopSkinMenu.Get();
    if (idSkin == kNoData || !menu) {
        return;
    }
    if (Owned()) {
        UnlockAndSelect(skinShopType, idSkin);
        // The pick changes before the event, because the tiles compare themselves with it while
        // handling that event.
        menu->SetPick(skinShopType, idSkin);
        Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
        if (TrackingManager* tracking = TrackingManager::TryInstance()) {
            switch (skinShopType) {
                case SkinShopType::Gun:
                    tracking->TrackGameSkin("Gun", idSkin, GameSkinState::select,
                                            LocationTracking::skin_popup);
                    break;
                case SkinShopType::Knife:
                    tracking->TrackEvent("skin_cuttingboard",
                                         {{"use_skin", std::to_string(idSkin)}});
                    break;
                case SkinShopType::Hammer:
                    tracking->TrackEvent("skin_plate", {{"use_skin", std::to_string(idSkin)}});
                    break;
            }
        }
        return;
    }
    menu->SetTouched(skinShopType, idSkin);
    menu->skinPlayerType = skinPlayerType;
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
    PressBtn();
}

void SkinShopItem::PressBtn() {
    if (skinPlayerType == SkinPlayerType::Coin) {
        PressedCoinBtn();
    } else {
        PressedAdsBtn();
    }
}

void SkinShopItem::PressedCoinBtn() {
    GameData* data = GameData::TryInstance();
    // Checking ownership again keeps a second press from charging for the same skin.
    if (!data || idSkin == kNoData || Owned()) {
        return;
    }
    // Having exactly the price is enough: 500 coins buy a skin at 500 and leave 0. With fewer,
    // nothing is taken and the more-coins popup opens if it is registered.
    if (data->Coin() < price) {
        if (CanvasManager* registry = CanvasManager::TryInstance();
            registry && registry->HasScreen(eUIName::MoreCoin)) {
            registry->Push(eUIName::MoreCoin);
        } else {
            RewardFlow::WarnOnce("SkinShopItem: there is no more-coins popup; nothing is bought");
        }
        return;
    }
    PlayPurchase();
    data->SetCoin(data->Coin() - price);
    // CoinFake drops by the same amount as the saved coins, and both change before UpdateData is
    // posted, so listeners find them in step.
    data->CoinFake -= price;
    if (TrackingManager* tracking = TrackingManager::TryInstance()) {
        tracking->TrackGameEconomy("Coin", price, GameEconomyState::spend,
                                   LocationTracking::skin_popup);
    }
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateData, this);
    Obtain();
}

void SkinShopItem::PressedAdsBtn() {
    API* ads = API::TryInstance();
    if (!ads || idSkin == kNoData || Owned()) {
        return;
    }
    ads->ShowReward(AdsCallback([this](bool success) {
                        // The answer may come after the tile is gone or the skin has been obtained
                        // another way. IsAlive is tested before Owned, which reads the tile's own
                        // fields.
                        if (success && Engine::IsAlive(this) && !Owned()) {
                            WatchedAd();
                        }
                    }),
                    LocationTracking::get_new_skin);
}

// Adds one ad to the saved count. With 3 needed, the first two calls store 1 and 2 and only
// refresh the tiles; the third stores 3 and obtains the skin.
void SkinShopItem::WatchedAd() {
    GameData* data = GameData::TryInstance();
    if (!data) {
        return;
    }
    // One more ad towards the skin, saved before anything else.
    const int key = AdsProgressId(skinShopType, idSkin);
    const int watched = AdsWatched() + 1;
    // A copy is edited and then handed back whole, so the change reaches the save data through its
    // setter.
    std::vector<Halvek::SaveData::SkinAdsProgress> records = data->ListSkinAdsID();
    const auto record = std::find_if(records.begin(), records.end(),
                                     [key](const auto& entry) { return entry.id == key; });
    if (record != records.end()) {
        record->currentProgress = watched;
    } else {
        records.emplace_back(key, watched);
    }
    data->SetListSkinAdsID(std::move(records));
    if (watched >= adsNeeded) {
        Obtain();
        PlayPurchase();
        return;
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::StarObtained);
    }
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
}

void SkinShopItem::Obtain() {
    UnlockAndSelect(skinShopType, idSkin);
    if (ShopSkinMenu* menu = shopSkinMenu.Get()) {
        menu->SetPick(skinShopType, idSkin);
    }
    // Only guns get the reward popup. The skin is already unlocked and selected here, so owning it
    // does not depend on the popup being registered or collected.
    if (skinShopType == SkinShopType::Gun) {
        if (CanvasManager* registry = CanvasManager::TryInstance();
            registry && registry->HasScreen(eUIName::RewardPopup)) {
            if (auto* popup = registry->Push<RewardPopupBase>(eUIName::RewardPopup)) {
                popup->Reward(ItemResourceType::Gun, idSkin, false, true);
            }
        }
    }
    if (TrackingManager* tracking = TrackingManager::TryInstance()) {
        // Obtaining a skin also selects it, hence two records, the unlock first.
        tracking->TrackGameSkin(KindName(skinShopType), idSkin, GameSkinState::unlock,
                                LocationTracking::skin_popup);
        tracking->TrackGameSkin(KindName(skinShopType), idSkin, GameSkinState::select,
                                LocationTracking::skin_popup);
    }
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
}

// listening_ keeps the tile from registering twice, and listener_ is kept so that OnDisable
// removes the same callback. The redraw makes up for events missed while the tile was disabled.
void SkinShopItem::OnEnable() {
    if (!listening_) {
        listener_ = Halvek::EventCallback::Bind(this, &SkinShopItem::OnUpdateShopSkin);
        Halvek::EventDispatcher::RegisterListener(Halvek::EventID::UpdateShopSkin, listener_);
        listening_ = true;
    }
    CheckItem();
}

void SkinShopItem::OnDisable() {
    if (listening_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::UpdateShopSkin, listener_);
        listening_ = false;
    }
}

// Sender and payload are ignored, since CheckItem works from the current saved data and pick.
void SkinShopItem::OnUpdateShopSkin(Engine::Component*, const std::any&) {
    CheckItem();
}
