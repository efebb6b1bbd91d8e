/*
 * Checks the game's content tables against each other and against the rules of the level design,
 * without playing a level. The catalogue tests read the tables straight from Content and compare
 * ids, prices, string keys and sprite names across them. The last test loads a small scene holding
 * only the core services, and checks that the config and the player data reach the same tables.
 * Many loops index several lists together, so sizes are asserted first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "content/config/Catalogues.h"
#include "content/config/CoreServices.h"
#include "content/items/ItemModels.h"
#include "engine/Core/World.h"
#include "engine/Serialization/Json.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/SaveUtility.h"
#include "game/config/GameConfig.h"
#include "game/core/Localization.h"

namespace {

// Returns a reference into the catalogue's own list, so it relies on Content keeping the catalogue
// alive after the call.
const std::vector<ItemCollectionInfo>& Levels() {
    return Content::LevelCatalogue()->listItemCollection;
}

// The sprite names the art build makes.
std::set<std::string> SpriteNames() {
    // Local types that map just the keys needed here. JsonFields ties each key to its member, so a
    // renamed key in the manifest has to be renamed here too.
    struct Sprite {
        std::string name;
        static constexpr auto JsonFields() {
            return Engine::Json::Fields(Engine::Json::Field("name", &Sprite::name));
        }
    };
    struct Manifest {
        std::vector<Sprite> sprites;
        static constexpr auto JsonFields() {
            return Engine::Json::Fields(Engine::Json::Field("sprites", &Manifest::sprites));
        }
    };
    std::ifstream in(std::filesystem::path(SHINEBOX_SOURCE_DIR) / "content/art/sprites.json");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // A set gives quick lookups by name, and a name listed twice simply counts once.
    std::set<std::string> names;
    for (const Sprite& sprite : Engine::Json::FromJson<Manifest>(text).sprites) {
        names.insert(sprite.name);
    }
    return names;
}

TEST(LevelCatalogue, FortyRecordsInPlanOrderWithTheirIndexAsId) {
    // TotalLevel is the last index and not the count, hence the + 1. The assertion also stops the
    // test before a wrong size could lead the loop into a wrong place in the item plan.
    ASSERT_EQ(Levels().size(), static_cast<std::size_t>(GameConfig::TotalLevel + 1));
    std::set<std::string> names;
    for (std::size_t i = 0; i < Levels().size(); ++i) {
        const ItemCollectionInfo& level = Levels()[i];
        EXPECT_EQ(level.id, static_cast<int>(i));
        // The name is a key of the string tables, whose English is the plan's name.
        EXPECT_EQ(Halvek::Localization::Text(level.nameItem), Content::ItemPlan()[i].displayName)
            << level.nameItem;
        // insert reports false for a name already in the set, so two levels sharing a name key
        // fail here.
        EXPECT_TRUE(names.insert(level.nameItem).second) << level.nameItem;
        EXPECT_TRUE(level.itemWash && level.itemObj && level.itemUI && level.itemAuctionUI)
            << "every level has its item's templates";
    }
}

TEST(LevelCatalogue, ProgressionMixesTheLevelKindsAsDesigned) {
    // lastRock starts at -1 so that the levels before the first rock count as a gap as well. With
    // the first rock at id 5 that gap is 5 - (-1) = 6, within the limit of 7. Levels after the
    // last rock are not measured.
    int firstFoam = -1, lastRock = -1, maxRockGap = 0, decorBeforeSecondRoom = 0, decorAfter = 0;
    int rocks = 0, specials = 0, bigs = 0, gifts = 0, ordinary = 0;
    for (const ItemCollectionInfo& level : Levels()) {
        if (level.isFoamLevel && firstFoam < 0) {
            firstFoam = level.id;
        }
        if (level.rockType != RockType::None) {
            maxRockGap = std::max(maxRockGap, level.id - lastRock);
            lastRock = level.id;
            ++rocks;
        }
        // The flags add as 0 or 1, and one level may raise several of these counters.
        specials += level.isSpecialLevel;
        bigs += level.bigItem;
        gifts += level.skinGiftBoxID != 0;
        (level.id < 21 ? decorBeforeSecondRoom : decorAfter) += level.decorItem;
        // Foam and big items still count as ordinary here. The price test below uses a different
        // idea of a plain level: it leaves out big items but keeps decor and gift levels.
        ordinary += level.rockType == RockType::None && !level.isSpecialLevel && !level.decorItem &&
                    level.skinGiftBoxID == 0;
    }
    EXPECT_GE(firstFoam, 3);
    EXPECT_LE(firstFoam, 4);
    EXPECT_GE(rocks, 5);
    EXPECT_LE(maxRockGap, 7) << "a rock every few levels";
    EXPECT_GE(specials, 2);
    EXPECT_GE(bigs, 3);
    EXPECT_GE(gifts, 2);
    EXPECT_GE(decorBeforeSecondRoom, 1);
    EXPECT_GE(decorAfter, 1);
    EXPECT_GT(ordinary, 20) << "mostly ordinary items";
    EXPECT_FALSE(Levels()[0].isFoamLevel || Levels()[0].rockType != RockType::None ||
                 Levels()[0].isSpecialLevel)
        << "the first level is a plain wash";
}

TEST(LevelCatalogue, PricesAndThresholdsRiseGently) {
    // Both running values start from the first record, so the first pass compares that record with
    // itself and gives a step of 0.
    float previousClean = Levels().front().cleanPercent;
    int previousOrdinaryPrice = Levels().front().sellValue;
    for (const ItemCollectionInfo& level : Levels()) {
        EXPECT_LT(level.sellValue, level.sell1Value) << level.nameItem;
        EXPECT_LT(level.sell1Value, level.sell2Value) << level.nameItem;
        EXPECT_GE(level.cleanPercent, previousClean) << level.nameItem;
        // The allowed step is 0.01; the extra 0.0001 absorbs float rounding, as in going from 0.80
        // to 0.81.
        EXPECT_LE(level.cleanPercent - previousClean, 0.0101f) << level.nameItem;
        EXPECT_GE(level.cleanPercent, 0.75f);
        EXPECT_LE(level.cleanPercent, 0.95f);
        previousClean = level.cleanPercent;
        // Rock, special and big levels may cost what they like, and they do not move the running
        // price. If a plain item sells for 100 and a big one follows at 500, the next plain item
        // must still lie between 100 and 160.
        const bool plain =
            level.rockType == RockType::None && !level.isSpecialLevel && !level.bigItem;
        if (plain) {
            EXPECT_GE(level.sellValue, previousOrdinaryPrice) << level.nameItem;
            EXPECT_LE(level.sellValue, previousOrdinaryPrice + 60) << level.nameItem;
            previousOrdinaryPrice = level.sellValue;
        }
    }
    // Tighter than the bounds in the loop, which alone would allow a rise of 0.20 from 0.75 to
    // 0.95.
    EXPECT_LE(Levels().back().cleanPercent - Levels().front().cleanPercent, 0.15f);
}

TEST(SkinCatalogues, GunIdsMatchTheDefaultSkinOfferAndEveryGiftIsAGunSkin) {
    const Content::DefaultSkinOffer& offer = Content::DefaultSkinConfig();
    // Cost, TypeSkinResource and ListTotalSkin are parallel lists: entry i of each describes the
    // same skin. The loop below indexes all of them and the gun list with one counter, so equal
    // sizes are a precondition.
    ASSERT_EQ(offer.Cost.size(), offer.ListTotalSkin.size());
    ASSERT_EQ(offer.TypeSkinResource.size(), offer.ListTotalSkin.size());
    const auto& guns = Content::GunSkinCatalogue()->listSkinResource;
    ASSERT_EQ(guns.size(), offer.ListTotalSkin.size());
    for (std::size_t i = 0; i < guns.size(); ++i) {
        EXPECT_EQ(guns[i].id, offer.ListTotalSkin[i]);
        EXPECT_EQ(guns[i].cost, offer.Cost[i]);
        // Compared as two booleans, so any non-zero type in the offer stands for a skin unlocked
        // by ads.
        EXPECT_EQ(guns[i].typeSkinResource == SkinPlayerType::Ads, offer.TypeSkinResource[i] != 0);
        EXPECT_EQ(guns[i].skinShopType, SkinShopType::Gun);
    }
    EXPECT_EQ(offer.ListTotalSkin.front(), 0) << "the starting skin leads the list";
    for (const ItemCollectionInfo& level : Levels()) {
        // An id of 0 means the level has no gift box. That cannot hide a real gift, because id 0
        // is the starting skin.
        if (level.skinGiftBoxID != 0) {
            EXPECT_NE(Content::GunSkinCatalogue()->GetSkinResourceInfo(level.skinGiftBoxID),
                      nullptr)
                << level.nameItem;
        }
    }
    for (const SkinResourcesData* tool :
         {Content::KnifeSkinCatalogue().get(), Content::HammerSkinCatalogue().get()}) {
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(tool->listSkinResource.empty());
        for (const SkinResourceInfo& skin : tool->listSkinResource) {
            // Knife and hammer skins reuse the ids of the offer's list. They need not cover all of
            // it, but an id outside it is an error.
            EXPECT_NE(std::find(offer.ListTotalSkin.begin(), offer.ListTotalSkin.end(), skin.id),
                      offer.ListTotalSkin.end());
        }
    }
}

TEST(RewardAndLanguageCatalogues, EveryGrantedKindHasAnIconAndEveryPictureIsDrawn) {
    const std::set<std::string> sprites = SpriteNames();
    // Fails here with a clear cause, instead of reporting each icon below as missing.
    ASSERT_FALSE(sprites.empty());
    const auto& icons = *Content::RewardIconCatalogue();
    for (ItemResourceType kind :
         {ItemResourceType::Coin, ItemResourceType::Diamond, ItemResourceType::Skin,
          ItemResourceType::Gun, ItemResourceType::Knife, ItemResourceType::Hammer}) {
        const ItemResourceInfo* info = icons.GetItemResourceInfo(kind);
        ASSERT_NE(info, nullptr) << static_cast<int>(kind);
        EXPECT_TRUE(sprites.contains(info->icon)) << info->icon;
    }
    // A braced list in a range-for needs a single element type, hence the cast on the first
    // pointer.
    for (const SkinResourcesData* tool :
         {static_cast<const SkinResourcesData*>(Content::GunSkinCatalogue().get()),
          Content::KnifeSkinCatalogue().get(), Content::HammerSkinCatalogue().get()}) {
        for (const SkinResourceInfo& skin : tool->listSkinResource) {
            EXPECT_TRUE(sprites.contains(skin.icon)) << skin.icon;
        }
    }
    const auto& languages = Content::LanguageCatalogue()->listLanguage;
    ASSERT_EQ(languages.size(), 16u);
    EXPECT_EQ(languages.front().language, "English");
    std::set<std::string> flags;
    for (const LanguageInfo& language : languages) {
        EXPECT_TRUE(sprites.contains(language.flag)) << language.flag;
        // Two languages may not share a flag picture.
        EXPECT_TRUE(flags.insert(language.flag).second) << language.flag;
        EXPECT_NO_THROW((void)Engine::Json::Quote(language.language)) << "valid UTF-8";
    }
}

TEST(CoreServices, SceneGetsAWiredConfigAndLoadedPlayerData) {
    Engine::Testing::TestWorld test;
    // This value is static and would carry over from an earlier test in the same process, so it is
    // cleared before the scene loads the player data.
    Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
    // The scene is only a builder function under a name; LoadScene runs it, so it has to be
    // registered first.
    Engine::World::RegisterScene("CoreServicesTestScene", [] { Content::BuildCoreServices(); });
    test.world().LoadScene("CoreServicesTestScene");
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Halvek::Localization::Text(config->GetLevel(5).nameItem), "Golden Idol");
    EXPECT_EQ(config->gunResourceData, Content::GunSkinCatalogue());
    ASSERT_NE(GameData::Instance(), nullptr);
    // A new player has guns 1 to 4 still locked. Id 0, the starting skin, is not among them.
    EXPECT_EQ(GameData::Instance()->ListIdGunLock(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    int saves = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test.dataFolder())) {
        // Adds 1 for a .dat file and 0 for anything else in the world's data folder.
        saves += entry.path().extension() == ".dat";
    }
    // The exact number of save files for a new player. A change that adds or drops one has to
    // change this number too.
    EXPECT_EQ(saves, 54);
}

}  // namespace
