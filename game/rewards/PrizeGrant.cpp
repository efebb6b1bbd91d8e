/*
 * Grants prizes by writing to the player data, and routes their display. LockedIds finds what is
 * still to win, UnlockRandomLocked draws from that list, and Unlock is the one place here that
 * changes ownership and selection. ShowReward hands the prize to the reward popup when one can be
 * opened and otherwise pays it itself, so the caller's callbacks run either way.
 */
#include "game/rewards/PrizeGrant.h"

#include <string>

#include "engine/Core/Component.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Utility.h"
#include "game/rewards/RewardFlow.h"
#include "game/rewards/RewardPopupBase.h"

namespace {

// The catalogue of a tool's skins; none for the general skins.
const SkinResourcesData* Catalogue(ItemResourceType kind) {
    const GameConfig* config = GameConfig::TryInstance();
    if (!config) {
        return nullptr;
    }
    switch (kind) {
        case ItemResourceType::Gun:
            return config->gunResourceData.get();
        case ItemResourceType::Knife:
            return config->knifeResourceData.get();
        case ItemResourceType::Hammer:
            return config->hammerResourceData.get();
        default:
            return nullptr;
    }
}

}  // namespace

std::vector<int> PrizeGrant::LockedIds(ItemResourceType kind) {
    const GameData* data = GameData::TryInstance();
    if (!data) {
        return {};
    }
    GameData::IdList locked;
    switch (kind) {
        case ItemResourceType::Gun:
            locked = data->ListIdGunLock();
            break;
        case ItemResourceType::Knife:
            locked = data->ListIdKnifeLock();
            break;
        case ItemResourceType::Hammer:
            locked = data->ListIdHammerLock();
            break;
        case ItemResourceType::Skin:
            locked = data->ListIdSkinLock();
            break;
        default:
            return {};
    }
    const SkinResourcesData* catalogue = Catalogue(kind);
    std::vector<int> ids;
    for (const std::int32_t id : locked) {
        // General skins have no catalogue and pass unfiltered. A tool id must be in its catalogue:
        // locked ids 1, 4 and 7 with a catalogue holding 1 and 7 give 1 and 7. With no catalogue
        // at all a tool gives an empty list.
        if (kind == ItemResourceType::Skin || (catalogue && catalogue->GetSkinResourceInfo(id))) {
            ids.push_back(id);
        }
    }
    return ids;
}

void PrizeGrant::Unlock(ItemResourceType kind, int id) {
    GameData* data = GameData::TryInstance();
    if (!data) {
        return;
    }
    switch (kind) {
        case ItemResourceType::Gun:
            data->UnlockGun(id);
            data->SetGunSelectedID(id);
            break;
        case ItemResourceType::Knife:
            data->UnlockKnife(id);
            data->SetKnifeSelectedID(id);
            break;
        case ItemResourceType::Hammer:
            data->UnlockHammer(id);
            data->SetHammerSelectedID(id);
            break;
        case ItemResourceType::Skin:
            data->UnlockSkin(id);
            data->SetSkinSelectedID(id);
            break;
        default:
            return;
    }
    // Posted after both the unlock and the selection, so a listener that reads the player data
    // sees the new skin in use. Other kinds return above and post nothing.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, nullptr);
}

std::optional<int> PrizeGrant::UnlockRandomLocked(ItemResourceType kind) {
    const std::vector<int> locked = LockedIds(kind);
    // Nothing is drawn from an empty list, and the empty result tells the caller to pay something
    // else.
    if (locked.empty()) {
        return std::nullopt;
    }
    const int id = Halvek::Utility::GetRandom(locked);
    Unlock(kind, id);
    return id;
}

void PrizeGrant::ShowReward(ItemResourceType kind, int value, Engine::Action next,
                            Engine::Component* owner, std::string_view who, Engine::Action gained) {
    using Halvek::UIManager::CanvasManager;
    if (RewardFlow::HasScreen(eUIName::RewardPopup)) {
        // Push can give null. The callbacks are moved only inside this branch, so they are still
        // whole for the payment below.
        if (auto* popup = CanvasManager::Instance()->Push<RewardPopupBase>(eUIName::RewardPopup)) {
            popup->Reward(kind, value, false, false);
            popup->SetNext(std::move(next));
            // Init empties the popup's gained callback, so it has to be set after the push.
            popup->SetOnGained(std::move(gained));
            return;
        }
    }
    RewardFlow::WarnOnce(std::string(who) +
                         ": there is no reward popup yet; the prize is paid at once");
    // Paid below, before anything else can happen.
    if (gained) {
        gained();
    }
    switch (kind) {
        case ItemResourceType::Coin:
            // Without a start and an end point FlyCoins takes its no-icon path: the amount is
            // credited at once and `next` follows after the wait on `owner`.
            RewardFlow::FlyCoins(owner, nullptr, nullptr, value, std::move(next));
            return;
        case ItemResourceType::Diamond:
            RewardFlow::FlyDiamonds(owner, value, std::move(next));
            return;
        case ItemResourceType::Gun:
            // `value` plays no part here: the gun is drawn at random. With none left nothing is
            // unlocked, and `next` still runs.
            UnlockRandomLocked(ItemResourceType::Gun);
            break;
        default:
            // Knives, hammers and skins are the caller's to grant, so only `next` is left to run.
            break;
    }
    if (next) {
        next();
    }
}
