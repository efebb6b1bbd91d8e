#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Core/Delegate.h"
#include "game/config/CatalogueTypes.h"

namespace Engine {
class Component;
}

// How the lucky wheel and the daily reward hand a prize over. Knife, hammer and skin prizes are
// granted here (the shared reward popup only shows them); coins, diamonds and guns are granted
// by the reward popup. Main thread only.
class PrizeGrant {
public:
    // The skins of that kind the player could still get: the ids of the offered skin list that
    // the kind's catalogue has (a tool without a skin of an id skips it) and that are not owned.
    // Kinds other than Gun, Knife, Hammer and Skin have none.
    static std::vector<int> LockedIds(ItemResourceType kind);
    static bool AnyLocked(ItemResourceType kind) { return !LockedIds(kind).empty(); }
    // Unlocks a random locked skin of that kind and makes it the selected one (UpdateShopSkin is
    // posted); none when every skin of the kind is owned.
    static std::optional<int> UnlockRandomLocked(ItemResourceType kind);
    // Unlocks and selects skin `id` of that kind (UpdateShopSkin is posted).
    static void Unlock(ItemResourceType kind, int id);

    // Shows the prize in the shared reward popup (Reward(kind, value, false, false)) and runs
    // `next` once the popup is gone. Where the registry has no reward popup, coins, diamonds and
    // a random locked gun are paid at once instead (warned once in `who`'s name) and `next` runs
    // once the coins have been counted (`owner` carries that wait). `gained` runs once the prize
    // is paid (the collect pressed, or at once without a popup).
    static void ShowReward(ItemResourceType kind, int value, Engine::Action next,
                           Engine::Component* owner, std::string_view who,
                           Engine::Action gained = {});
};
