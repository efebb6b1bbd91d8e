/*
 * Holds the fixed list of sounds, tying each file name to the function that makes it. AllSounds
 * exposes the whole table for generating and for checking the build's list, while FindSound looks
 * up one entry by name. Both hand out views of static data, so the results stay valid for the
 * whole run.
 */
#include "SoundTable.h"

#include <array>

#include "Generators.h"

namespace Sfx {

namespace {

// Names must be unique: FindSound stops at the first match, and two equal names would write to the
// same WAV file. The loop flag does not make a buffer loop; the make function sets that itself.
constexpr std::array kSounds = {
    SoundDef{"ButtonClick", false, MakeButtonClick},
    SoundDef{"CollectCoin", false, MakeCollectCoin},
    SoundDef{"CollectDiamond", false, MakeCollectDiamond},
    SoundDef{"Tick", false, MakeTick},
    SoundDef{"Lose", false, MakeLose},
    SoundDef{"Victory", false, MakeVictory},
    SoundDef{"SuccessReward", false, MakeSuccessReward},
    SoundDef{"CollectionSell", false, MakeCollectionSell},
    SoundDef{"CollectionUpgrade", false, MakeCollectionUpgrade},
    SoundDef{"LongSpray", true, MakeLongSpray},
    SoundDef{"SprayLayer", true, MakeSprayLayer},
    SoundDef{"StarObtained", false, MakeStarObtained},
    SoundDef{"WinStar1", false, MakeWinStar1},
    SoundDef{"WinStar2", false, MakeWinStar2},
    SoundDef{"WinStar3", false, MakeWinStar3},
    SoundDef{"ShopPurchase", false, MakeShopPurchase},
    SoundDef{"UIPopup", false, MakeUIPopup},
    SoundDef{"AuctionCrowdCheering", false, MakeAuctionCrowdCheering},
    SoundDef{"AuctionGravelHit", false, MakeAuctionGravelHit},
    SoundDef{"AuctionPriceWhoosh", false, MakeAuctionPriceWhoosh},
    SoundDef{"AuctionEggCrackling", false, MakeAuctionEggCrackling},
    SoundDef{"AuctionEggCracklingCrunch", false, MakeAuctionEggCracklingCrunch},
    SoundDef{"AuctionRareRelicFound", false, MakeAuctionRareRelicFound},
    SoundDef{"LightOn", false, MakeLightOn},
    SoundDef{"GiftOpen", false, MakeGiftOpen},
    SoundDef{"Firework", false, MakeFirework},
    SoundDef{"NewItemAppear", false, MakeNewItemAppear},
    SoundDef{"BGM", true, MakeHomeMusic},
    SoundDef{"BGAuction", true, MakeAuctionMusic},
};

}  // namespace

std::span<const SoundDef> AllSounds() {
    return kSounds;
}

// The comparison is exact, including case.
const SoundDef* FindSound(std::string_view name) {
    for (const SoundDef& s : kSounds) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace Sfx
