/*
 * Checks the lookups of the game's configuration records: item resources by kind, skins by id and
 * levels by index. The first two search short lists built in the test and report a miss as -1 or
 * null, while level access throws. The level test fills a shared record list, runs OnValidate on
 * it, and then hands it to a GameConfig component that is reached both directly and through
 * Instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/config/GameConfig.h"

namespace {

TEST(ItemResourceData, LooksUpTheFirstRecordOfAKind) {
    ItemResourceData icons;
    icons.listItemResource = {{"Coins", ItemResourceType::Coin, "coin", ""},
                              {"Gun", ItemResourceType::Gun, "water_gun", ""},
                              {"More coins", ItemResourceType::Coin, "coin_stack", ""}};
    EXPECT_EQ(icons.GetIndexItemByType(ItemResourceType::Gun), 1);
    // Two records are of kind Coin, at indices 0 and 2. The earlier one wins, so the icon is
    // "coin" and not "coin_stack".
    EXPECT_EQ(icons.GetItemResourceInfo(ItemResourceType::Coin)->icon, "coin");
    EXPECT_EQ(icons.GetIndexItemByType(ItemResourceType::Hammer), -1);
    EXPECT_EQ(icons.GetItemResourceInfo(ItemResourceType::Hammer), nullptr);
}

TEST(SkinResourcesData, LooksUpByIdAndGivesNoneForAnUnknownId) {
    GunResourceData guns;
    guns.listSkinResource.emplace_back(0, "water_gun", 0, SkinPlayerType::Coin, SkinShopType::Gun,
                                       nullptr);
    guns.listSkinResource.emplace_back(3, "water_gun", 750, SkinPlayerType::Ads, SkinShopType::Gun,
                                       nullptr);
    ASSERT_NE(guns.GetSkinResourceInfo(3), nullptr);
    EXPECT_EQ(guns.GetSkinResourceInfo(3)->cost, 750);
    EXPECT_EQ(guns.GetSkinResourceInfo(42), nullptr);
    EXPECT_EQ(SkinResourceInfo().cost, -1) << "a record's cost is unset until given";
}

TEST(GameConfig, LevelRecordsAreIndexedByLevelAndValidatedIds) {
    Engine::Testing::TestWorld test;
    auto levels = std::make_shared<ItemCollectionData>();
    levels->listItemCollection.resize(GameConfig::TotalLevel + 1);
    levels->listItemCollection[5].nameItem = "Golden Idol";
    // A wrong id on purpose: OnValidate replaces it with the record's index, so 99 reads back as
    // 5.
    levels->listItemCollection[5].id = 99;
    levels->OnValidate();
    auto* config = Engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
    config->itemCollectionData = levels;
    EXPECT_EQ(GameConfig::Instance()->GetLevel(5).nameItem, "Golden Idol");
    EXPECT_EQ(config->GetLevel(5).id, 5);
    EXPECT_EQ(config->GetLevel(39).id, 39);
    // Index 39 is the last one accepted, so 40 is the first past the end.
    EXPECT_THROW(config->GetLevel(40), std::out_of_range);
    EXPECT_THROW(config->GetLevel(-1), std::out_of_range);
}

}  // namespace
