#pragma once

// The gameplay tests' one level catalogue and services: every test of the level's classes
// builds its level on this, instead of a catalogue of its own.

#include <functional>
#include <memory>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionData.h"
#include "game/gameplay/RunStatics.h"

namespace GameplayTest {

// The records of the catalogue by index, each of one kind; the rest (to the game's last
// level) are plain.
enum LevelIndex : int {
    kFirst = 0,  // plain, the first-level hint
    kPlain = 1,
    kFoam = 2,
    kThird = 3,  // plain; index 3 washes with the wide radius
    kRock = 4,   // in a tall rock
    kSpecial = 5,
    kGift = 6,  // gives the gun kGiftSkin
    kDecor = 7,
    kBig = 8,    // on the big turntable
    kWhole = 9,  // to be cleaned entirely
};
inline constexpr int kGiftSkin = 2;
// The threshold of every record but kWhole.
inline constexpr float kCleanPercent = 0.8f;

// The catalogue: one record per level of the game, each to be cleaned to `cleanPercent`
// (kWhole to 1), `edit` applied to every record before the kinds are set.
inline std::shared_ptr<ItemCollectionData> Catalogue(
    float cleanPercent = kCleanPercent,
    const std::function<void(int, ItemCollectionInfo&)>& edit = {}) {
    auto levels = std::make_shared<ItemCollectionData>();
    levels->listItemCollection.resize(GameConfig::TotalLevel + 1);
    for (int i = 0; i <= GameConfig::TotalLevel; ++i) {
        ItemCollectionInfo& record = levels->listItemCollection[static_cast<std::size_t>(i)];
        record.cleanPercent = cleanPercent;
        if (edit) {
            edit(i, record);
        }
    }
    auto& records = levels->listItemCollection;
    records[kFoam].isFoamLevel = true;
    records[kRock].rockType = RockType::Vertical;
    records[kSpecial].isSpecialLevel = true;
    records[kGift].skinGiftBoxID = kGiftSkin;
    records[kDecor].decorItem = true;
    records[kBig].bigItem = true;
    records[kWhole].cleanPercent = 1.0f;
    levels->OnValidate();
    return levels;
}

// A new run's statics, then the catalogue's holder and the player data in the current world
// (inside a build scope they wake when it closes); the statics are put back at the end too.
class LevelFixture {
public:
    explicit LevelFixture(std::shared_ptr<ItemCollectionData> levels = Catalogue())
        : catalogue(std::move(levels)) {
        ResetRunStatics();
        Engine::World::BuildScope scope(Engine::World::Current());
        config = Engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        config->itemCollectionData = catalogue;
        data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
    }
    ~LevelFixture() { ResetRunStatics(); }
    LevelFixture(const LevelFixture&) = delete;
    LevelFixture& operator=(const LevelFixture&) = delete;

    std::shared_ptr<ItemCollectionData> catalogue;
    GameConfig* config = nullptr;
    GameData* data = nullptr;
};

}  // namespace GameplayTest
