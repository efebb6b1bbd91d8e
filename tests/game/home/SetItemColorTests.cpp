/*
 * Checks which materials an item shows for its place in the player's progress, and how catalogue
 * numbers reach the item templates. The look tests build a three-record catalogue whose material
 * names spell out record, look and part, so the text from Shown tells which list was applied. The
 * template tests attach presets to prefabs and read their ids after the numbering. The victory
 * query and the shelf numbering are static hooks, so they are cleared after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/home/SetIdItem.h"
#include "game/home/SetItemColor.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;

// Two parts per item, so a look is a whole list; each material is named "<record>/<look>/<part>".
std::vector<MaterialRef> Look(int record, const std::string& look) {
    std::vector<MaterialRef> list;
    for (int part = 0; part < 2; ++part) {
        auto material = std::make_shared<Engine::Material>();
        material->name = std::to_string(record) + "/" + look + "/" + std::to_string(part);
        list.push_back(material);
    }
    return list;
}

MaterialRef Egg(const std::string& look) {
    auto material = std::make_shared<Engine::Material>();
    material->name = "egg/" + look;
    return material;
}

class SetItemColorTest : public ::testing::Test {
protected:
    // Record 1 is the one foam level. GameConfig gets the same catalogue object that the test
    // keeps, so a later change through catalogue reaches the code under test.
    void SetUp() override {
        auto levels = std::make_shared<ItemCollectionData>();
        levels->listItemCollection.resize(3);
        for (int i = 0; i < 3; ++i) {
            ItemCollectionInfo& record = levels->listItemCollection[static_cast<std::size_t>(i)];
            record.listDirtyMat = Look(i, "dirty");
            record.listDoneMat = Look(i, "done");
            record.listBubbleMat = Look(i, "bubble");
            record.listDefaultMat = Look(i, "default");
            record.listCleanMat = Look(i, "clean");
        }
        levels->listItemCollection[1].isFoamLevel = true;
        levels->OnValidate();
        catalogue = levels;
        GameObject::Create("GameConfig")->AddComponent<GameConfig>()->itemCollectionData = levels;
        data = GameObject::Create("GameData")->AddComponent<GameData>();
    }
    // The query is static and would otherwise still answer in the next test.
    void TearDown() override { SetItemColor::SetVictoryQuery(nullptr); }

    // An item object showing `start` with a SetItemColor that does not switch on its own; an
    // egg shell is one part.
    SetItemColor* MakeItem(int id, bool egg = false) {
        GameObject* object = GameObject::Create("Item");
        // 9 is no record of the catalogue, so a start name in the result can only mean that the
        // look was left alone.
        std::vector<MaterialRef> start = Look(9, "start");
        if (egg) {
            start.resize(1);
        }
        object->AddComponent<Engine::MeshRenderer>()->SetMaterials(start);
        auto* looks = object->AddComponent<SetItemColor>();
        looks->setStartColor = false;
        looks->id = id;
        looks->eggDirtyMat = Egg("dirty");
        looks->eggBubbleMat = Egg("bubble");
        looks->eggDoneMat = Egg("done");
        looks->eggDefaultMat = Egg("default");
        looks->isEgg = egg;
        return looks;
    }

    // The names of the materials shown, joined by spaces.
    static std::string Shown(const SetItemColor& looks) {
        std::string names;
        for (const MaterialRef& material :
             looks.gameObject()->GetComponent<Engine::MeshRenderer>()->materials()) {
            names += (names.empty() ? "" : " ") + (material ? material->name : "null");
        }
        return names;
    }

    Engine::Testing::TestWorld test;
    std::shared_ptr<ItemCollectionData> catalogue;
    GameData* data = nullptr;
};

bool victory = false;
bool Victory() {
    return victory;
}

// An item counts as won when its id is below CurrentLevel: id 0 at level 1 shows done, while id 1
// at level 1 does not and, as a foam record, shows dirty. Gold ignores this and shows clean in
// victory and default otherwise, even for the won id 0. An egg follows the same progress as a
// plain item but shows its own single material.
TEST_F(SetItemColorTest, SetColorShowsTheLookOfThePlayersProgress) {
    struct Case {
        const char* what;
        int id;
        int currentLevel;
        bool gold;
        bool egg;
        bool levelWon;
        std::string shown;
    };
    const Case cases[] = {
        {"won level", 0, 1, false, false, false, "0/done/0 0/done/1"},
        {"won foam level", 1, 2, false, false, false, "1/done/0 1/done/1"},
        {"the current level, foam", 1, 1, false, false, false, "1/dirty/0 1/dirty/1"},
        {"the current level, plain", 2, 2, false, false, false, "2/default/0 2/default/1"},
        {"a later level", 2, 0, false, false, false, "2/default/0 2/default/1"},
        {"gold while the level is not won", 2, 0, true, false, false, "2/default/0 2/default/1"},
        {"gold in victory", 2, 0, true, false, true, "2/clean/0 2/clean/1"},
        {"gold of a won level, not in victory", 0, 1, true, false, false,
         "0/default/0 0/default/1"},
        {"gold of a foam level in victory", 1, 1, true, false, true, "1/clean/0 1/clean/1"},
        {"egg of a won level", 0, 1, false, true, false, "egg/done"},
        {"egg of a foam level", 1, 0, false, true, false, "egg/dirty"},
        {"egg of a plain level", 2, 0, false, true, false, "egg/default"},
    };
    SetItemColor::SetVictoryQuery(Victory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetColor reads progress and victory when it runs, so both are set first. A new item per
        // row keeps one row's materials out of the next.
        data->Data.CurrentLevel = c.currentLevel;
        victory = c.levelWon;
        SetItemColor* looks = MakeItem(c.id, c.egg);
        looks->isGold = c.gold;
        looks->SetColor();
        EXPECT_EQ(Shown(*looks), c.shown);
    }
}

TEST_F(SetItemColorTest, WithoutALevelFlowNoLevelCountsAsWon) {
    SetItemColor::SetVictoryQuery(nullptr);
    // Gold is the look that depends on victory. With no query set the item gets its default look,
    // as if the level were not won.
    SetItemColor* looks = MakeItem(2);
    looks->isGold = true;
    looks->SetColor();
    EXPECT_EQ(Shown(*looks), "2/default/0 2/default/1");
}

TEST_F(SetItemColorTest, WashingLooksIgnoreProgressAndTheFinishShowsTheSparkles) {
    data->Data.CurrentLevel = 5;  // every item won
    SetItemColor* looks = MakeItem(1);
    GameObject* sparkles = GameObject::Create("Sparkles", looks->transform());
    looks->sparkleVFX = sparkles;
    test.Step();
    EXPECT_FALSE(sparkles->activeSelf()) << "sparkles are hidden when the item starts";
    EXPECT_EQ(Shown(*looks), "9/start/0 9/start/1") << "setStartColor off keeps the look";

    // At this progress SetColor would show done for id 1, so the bubble look proves that the
    // washing calls do not ask about progress.
    looks->SetBubbleColor();
    EXPECT_EQ(Shown(*looks), "1/bubble/0 1/bubble/1");
    looks->SetDoneColor();
    EXPECT_EQ(Shown(*looks), "1/done/0 1/done/1");
    EXPECT_TRUE(sparkles->activeSelf());

    // The egg has the same id, but both looks come from its own materials. No sparkles are
    // assigned to it, so the finish has to work without them.
    SetItemColor* egg = MakeItem(1, true);
    egg->SetBubbleColor();
    EXPECT_EQ(Shown(*egg), "egg/bubble");
    egg->SetDoneColor();
    EXPECT_EQ(Shown(*egg), "egg/done");
}

TEST_F(SetItemColorTest, StartingObjectTakesItsStateLookWhenAsked) {
    // At level 1 a start look would change both items: id 0 to done, and id 1, a foam record, to
    // dirty. Only the one with the flag set may change.
    data->Data.CurrentLevel = 1;
    SetItemColor* won = MakeItem(0);
    won->setStartColor = true;
    SetItemColor* kept = MakeItem(1);
    EXPECT_EQ(Shown(*won), "9/start/0 9/start/1") << "nothing changes before the first frame";
    test.Step();
    EXPECT_EQ(Shown(*won), "0/done/0 0/done/1");
    EXPECT_EQ(Shown(*kept), "9/start/0 9/start/1");
}

TEST_F(SetItemColorTest, AnItemWithoutARecordOrMaterialsKeepsItsLookAndSaysWhy) {
    SetItemColor* unknown = MakeItem(7);
    unknown->SetColor();
    EXPECT_EQ(Shown(*unknown), "9/start/0 9/start/1");
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "no catalogue record 7"));

    catalogue->listItemCollection[2].listDoneMat.clear();  // not built
    // The record exists this time but its done list is empty. Applying it would strip the item of
    // its materials, so the current ones stay and an error is logged.
    SetItemColor* unbuilt = MakeItem(2);
    unbuilt->SetDoneColor();
    EXPECT_EQ(Shown(*unbuilt), "9/start/0 9/start/1");
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "item 2 has no done materials"));
}

// --- Numbering the templates ---

Engine::PrefabRef Template(const std::string& name) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    return prefab;
}

// An id of -1 marks a preset that has not been numbered. The caller gets the attached object
// itself, so it sees a number written later.
std::shared_ptr<SetItemColorPreset> Carry(const Engine::PrefabRef& prefab) {
    auto preset = std::make_shared<SetItemColorPreset>();
    preset->id = -1;
    SetItemColor::AttachPreset(prefab, preset);
    return preset;
}

TEST(SetIdItem, NumbersEveryTemplateThatCarriesTheLooksAndSkipsTheRest) {
    ItemCollectionData catalogue;
    catalogue.listItemCollection.resize(4);
    // Indexed by the record each preset was made for. The shared pointers keep a preset readable
    // after its template has left the catalogue.
    std::vector<std::shared_ptr<SetItemColorPreset>> wash, shelf;
    for (auto& record : catalogue.listItemCollection) {
        record.itemWash = Template("wash");
        record.itemObj = Template("shelf");
        wash.push_back(Carry(record.itemWash));
        shelf.push_back(Carry(record.itemObj));
    }
    // Record 1's shelf template carries no looks; record 2 has no wash template at all; record 3's
    // templates are shared with record 0, so the later number wins.
    catalogue.listItemCollection[1].itemObj = Template("plain shelf");
    catalogue.listItemCollection[2].itemWash = nullptr;
    catalogue.listItemCollection[3].itemWash = catalogue.listItemCollection[0].itemWash;

    // Records are numbered in order, so the wash template that records 0 and 3 share gets 0 and
    // then 3. The shelf template of record 3 is its own and gets 3 as well. The null template of
    // record 2 is passed over.
    SetIdItem::NumberTemplates(catalogue);
    EXPECT_EQ(wash[0]->id, 3);
    EXPECT_EQ(shelf[0]->id, 0);
    EXPECT_EQ(wash[1]->id, 1);
    EXPECT_EQ(shelf[1]->id, -1) << "no longer in the catalogue";
    EXPECT_EQ(wash[2]->id, -1);
    EXPECT_EQ(shelf[2]->id, 2);
    EXPECT_EQ(shelf[3]->id, 3);
    // Numbering writes to presets that exist and attaches none.
    EXPECT_EQ(SetItemColor::PresetOf(catalogue.listItemCollection[1].itemObj.get()), nullptr);
}

int shelfNumbered = 0;
// Adding up the ids shows that the hook received the record numbers: 0, 1 and 2 give 3.
void CountShelfItem(const Engine::Prefab&, int id) {
    shelfNumbered += id;
}

TEST(SetIdItem, RunsOverTheCataloguesTemplatesWhenItStartsAndNumbersShelfItems) {
    Engine::Testing::TestWorld test;
    auto levels = std::make_shared<ItemCollectionData>();
    levels->listItemCollection.resize(3);
    std::vector<std::shared_ptr<SetItemColorPreset>> presets;
    for (auto& record : levels->listItemCollection) {
        record.itemObj = Template("shelf");
        presets.push_back(Carry(record.itemObj));
    }
    GameObject::Create("GameConfig")->AddComponent<GameConfig>()->itemCollectionData = levels;
    SetIdItem::SetShelfItemNumbering(CountShelfItem);
    shelfNumbered = 0;
    // The catalogue and the hook are set before this, since the start uses both.
    GameObject::Create("SetIdItem")->AddComponent<SetIdItem>();
    EXPECT_EQ(presets[2]->id, -1) << "numbers are set when the object starts";
    test.Step();
    EXPECT_EQ(presets[1]->id, 1);
    EXPECT_EQ(presets[2]->id, 2);
    EXPECT_EQ(shelfNumbered, 0 + 1 + 2);
    SetIdItem::SetShelfItemNumbering(nullptr);
}

TEST(SetItemColorPresets, ATemplatesPresetGoesWithTheTemplate) {
    Engine::PrefabRef prefab = Template("wash");
    // A bare pointer leaves prefab as the test's only owner. After the reset it serves only as a
    // key to ask with.
    const Engine::Prefab* address = prefab.get();
    // The returned pointer is dropped at once, so it is the attached preset that carries isGold to
    // the checks.
    Carry(prefab)->isGold = true;
    ASSERT_NE(SetItemColor::PresetOf(address), nullptr);
    EXPECT_TRUE(SetItemColor::PresetOf(address)->isGold);
    prefab.reset();
    EXPECT_EQ(SetItemColor::PresetOf(address), nullptr);
}

}  // namespace
