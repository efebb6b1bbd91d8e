/*
 * Checks the player's saved record: its defaults, when each setter writes, and what a later load
 * reads back. Each test starts with a GameData made by the fixture, changes it through its
 * setters, and compares memory with the JSON in the save files. To tell a write from no write, a
 * test deletes the key's file first and looks whether it comes back. Tests that load again destroy
 * the first GameData and step the world before making the next, since a second one alive at the
 * same time gives way to the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "SaveFiles.h"
#include "engine/Core/Routine.h"
#include "engine/Core/Time.h"
#include "engine/Storage/AtomicFile.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/SaveGameData.h"
#include "game/config/GameConfig.h"

using Engine::LogLevel;
using Halvek::DateTime;
using Halvek::SaveData::LevelPlayInfoData;
using IdList = std::vector<std::int32_t>;

namespace {

// Creates a GameData before each test, which already loads the record and writes the defaults, so
// the save files exist when the test body begins.
class GameDataTest : public SaveFiles::SaveTest {
protected:
    void SetUp() override { data = MakeGameData(); }
    // The source is static and would stay in place for the next test; an empty one brings back the
    // fallback to the gun catalogue.
    void TearDown() override { GameData::SetListTotalSkinSource({}); }

    // Removes the key's file so a later write (or its absence) shows.
    void Forget(std::string_view key) { files_.Remove(key); }

    // Not owned: it is a component of a game object, and tests that destroy that object go on with
    // a pointer of their own.
    GameData* data = nullptr;
};

// The starting gun is both selected and in the unlocked list, and the single cabinet has one
// matching entry of 12 items. The try-skin id starts at -1, because 0 is a real id.
TEST_F(GameDataTest, FreshStartHoldsTheDefaultsAndSaysSo) {
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->CoinFake, 0);
    EXPECT_EQ(data->CurrentLevel(), 0);
    EXPECT_EQ(data->CabinetCollectionCount(), 1);
    EXPECT_EQ(data->ListCabinetItemCount(), IdList{12});
    EXPECT_TRUE(data->CanSpin());
    EXPECT_EQ(data->GunSelectedID(), 0);
    EXPECT_EQ(data->ListGunUnlockedID(), IdList{0});
    EXPECT_EQ(data->TrySkinSelectedID(), -1);
    EXPECT_EQ(data->DayLogin(), DateTime(1));
    EXPECT_TRUE(GameData::allDataLoaded);
    EXPECT_TRUE(test_.log().Contains(LogLevel::Info, "All Data Loaded!!!"));
    EXPECT_EQ(GameData::Instance(), data);
}

TEST_F(GameDataTest, AFirstRunWritesEveryDefaultWithOneFolderFlush) {
    // SetUp has already written the defaults, so the number of keys is taken from the folder and
    // not fixed here. The lower bound only makes sure that the count is not trivially small.
    const std::size_t keys = files_.DatFiles().size();
    ASSERT_GT(keys, 40u);
    for (const auto& entry : std::filesystem::directory_iterator(files_.path)) {
        std::filesystem::remove(entry.path());
    }
    // The counter keeps running for the whole process, so only its difference across the load
    // means something. More than 40 files are written, yet it may go up by one only.
    const std::uint64_t flushes = Engine::AtomicFile::folderSyncCount();
    Halvek::SaveData::SaveGameData::LoadAllData(*data);
    EXPECT_EQ(files_.DatFiles().size(), keys);
    EXPECT_EQ(Engine::AtomicFile::folderSyncCount(), flushes + 1);
    // The files are the defaults, as a second load reads them.
    Halvek::SaveData::SaveGameData::LoadAllData(*data);
    EXPECT_EQ(data->CabinetCollectionCount(), 1);
    EXPECT_EQ(Engine::AtomicFile::folderSyncCount(), flushes + 1);  // nothing written
}

// The files are changed behind the back of the living GameData, so the new values can only come
// from the next one's load.
TEST_F(GameDataTest, EditedSaveFileIsReadBackByTheNextGameData) {
    files_.WriteJson("Coin", R"({"value":2500})");
    files_.WriteJson("Diamond", R"({"value":7})");
    Engine::Destroy(data->gameObject());
    // Lets the destruction finish; otherwise the next GameData would count as a duplicate and
    // remove itself.
    test_.Step();
    GameData* next = MakeGameData();
    EXPECT_EQ(next->Coin(), 2500);
    // Loading brings the displayed balance level with the real one, unlike SetCoin, which leaves
    // it behind.
    EXPECT_EQ(next->CoinFake, 2500);
    EXPECT_EQ(next->DiamondFake, 7);
}

// Plain setters do not compare with the old value. The file is deleted and the same 120 is set
// again; its return shows that the write took place.
TEST_F(GameDataTest, PlainSettersSaveEveryTimeEvenUnchanged) {
    data->SetCoin(120);
    EXPECT_EQ(files_.Json("Coin"), R"({"value":120})");
    EXPECT_EQ(data->CoinFake, 0) << "the displayed balance trails until it is reset";
    data->SetDataFake();
    EXPECT_EQ(data->CoinFake, 120);
    Forget("Coin");
    data->SetCoin(120);
    EXPECT_EQ(files_.Json("Coin"), R"({"value":120})");

    data->SetCurrenLanguage(3);
    EXPECT_EQ(data->CurrentLanguage(), 3);
    EXPECT_EQ(files_.Json("CurrentLanguage"), R"({"value":3})");
    data->SetListItemCollectedID({4, 2});
    EXPECT_EQ(files_.Json("ListItemCollectedID"), R"({"value":[4,2]})");
}

// These setters compare first. Setting the default again, 0 for the gun and -1 for the try skin,
// must not bring the deleted file back.
TEST_F(GameDataTest, SelectionsSaveOnlyWhenTheyChange) {
    Forget("GunSelectedID");
    data->SetGunSelectedID(0);
    EXPECT_FALSE(files_.Exists("GunSelectedID"));
    data->SetGunSelectedID(3);
    EXPECT_EQ(files_.Json("GunSelectedID"), R"({"value":3})");
    EXPECT_TRUE(data->CheckGunSelected(3));

    Forget("TrySkinSelectedID");
    data->SetTrySkinSelectedID(-1);
    EXPECT_FALSE(files_.Exists("TrySkinSelectedID"));
}

// Level 40 is stored as it is and raises the flag in memory, while the flag's file still says
// false. Passing 41 leaves the current level at 40, but the unlocked level is taken from the
// argument and becomes 41.
TEST_F(GameDataTest, CurrentLevelPastTheLastLevelRaisesTheFlagOnceThenClamps) {
    data->SetCurrentLevel(40);
    EXPECT_EQ(data->CurrentLevel(), 40);
    EXPECT_TRUE(data->ReachFullLevel());
    EXPECT_EQ(files_.Json("ReachFullLevel"), R"({"value":false})") << "flag not written here";
    EXPECT_EQ(data->LevelUnlocked(), 40);
    EXPECT_EQ(files_.Json("LevelUnlocked"), R"({"value":40})");
    EXPECT_EQ(files_.Json("CurrentLevel"), R"({"value":40})");

    data->SetCurrentLevel(41);
    EXPECT_EQ(data->CurrentLevel(), 40);
    EXPECT_EQ(files_.Json("CurrentLevel"), R"({"value":40})");
    EXPECT_EQ(data->LevelUnlocked(), 41) << "unlocked follows the value passed in";
}

// Every flow that finishes a level moves on through this one operation.
TEST_F(GameDataTest, AdvanceLevelMovesOnAndOpensTheSecondRoomExactlyAt21) {
    // One row is the level to advance from, whether the call should report a new room, and the
    // number of rooms afterwards.
    struct Case {
        std::int32_t from;
        bool opensRoom;
        std::int32_t rooms;  // CabinetCollectionCount after
    };
    // Levels 19 and 21 stand on both sides of 20, the one step that arrives at 21 and opens a
    // room. Level 39 leads to 40, which raises the full-level flag checked after the loop.
    for (const Case& c : {Case{0, false, 1}, Case{19, false, 1}, Case{20, true, 2},
                          Case{21, false, 1}, Case{39, false, 1}}) {
        SCOPED_TRACE(c.from);
        // Room count and theme go back to 1 in every round, as the row that starts at 20 leaves
        // both at 2 and would spoil the rows after it.
        data->SetCabinetCollectionCount(1);
        data->SetCurrentTheme(1);
        data->SetCurrentLevel(c.from);
        EXPECT_EQ(data->AdvanceLevel(), c.opensRoom);
        EXPECT_EQ(data->CurrentLevel(), c.from + 1);
        EXPECT_EQ(files_.Json("CurrentLevel"), "{\"value\":" + std::to_string(c.from + 1) + "}");
        EXPECT_EQ(data->CabinetCollectionCount(), c.rooms);
        EXPECT_EQ(data->CurrentTheme(), c.rooms) << "the new room is the one shown";
        EXPECT_EQ(files_.Json("CabinetCollectionCount"),
                  "{\"value\":" + std::to_string(c.rooms) + "}");
        EXPECT_EQ(files_.Json("CurrentTheme"), "{\"value\":" + std::to_string(c.rooms) + "}");
    }
    EXPECT_TRUE(data->ReachFullLevel()) << "passing the last level raises the flag";
}

// The unlocked level only follows the current one upwards: with 10 unlocked, going back to level 3
// changes the current level alone.
TEST_F(GameDataTest, CurrentLevelBelowTheUnlockedLevelLeavesItAlone) {
    data->SetLevelUnlocked(10);
    data->SetCurrentLevel(3);
    EXPECT_EQ(data->CurrentLevel(), 3);
    EXPECT_EQ(data->LevelUnlocked(), 10);
    EXPECT_EQ(files_.Json("LevelUnlocked"), R"({"value":10})");
    EXPECT_FALSE(data->ReachFullLevel());
}

// The unlock lists act as sets that keep their order. Adding an id already there, or removing one
// that is not, changes nothing and writes nothing.
TEST_F(GameDataTest, UnlockTwiceWritesOnceAndLockRemovesTheFirst) {
    data->UnlockGun(5);
    EXPECT_EQ(files_.Json("ListGunUnlockedID"), R"({"value":[0,5]})");
    Forget("ListGunUnlockedID");
    data->UnlockGun(5);
    EXPECT_EQ(data->ListGunUnlockedID(), (IdList{0, 5}));
    EXPECT_FALSE(files_.Exists("ListGunUnlockedID"));

    // The list goes from [0] to [0,2] and then to [2]: the starting skin can be locked like any
    // other.
    data->UnlockSkin(2);
    data->LockSkin(0);
    EXPECT_EQ(files_.Json("ListSkinUnlockedID"), R"({"value":[2]})");
    Forget("ListSkinUnlockedID");
    data->LockSkin(9);
    EXPECT_FALSE(files_.Exists("ListSkinUnlockedID"));

    data->AddItemCollect(6);
    data->AddItemCollect(1);
    data->RemoveItemCollect(6);
    EXPECT_EQ(files_.Json("ListItemCollectedID"), R"({"value":[1]})");
    data->UnlockLevel(3);
    EXPECT_TRUE(data->CheckLevelUnlock(3));
    data->LockLevel(3);
    EXPECT_FALSE(data->CheckLevelUnlock(3));
    data->UnlockKnife(8);
    data->UnlockHammer(8);
    EXPECT_TRUE(data->CheckKnifeUnlock(8));
    EXPECT_TRUE(data->CheckHammerUnlock(8));
    EXPECT_EQ(files_.Json("ListHammerUnlockedID"), R"({"value":[0,8]})");
}

// Adding an id already displayed writes nothing, so the file is still missing when the clear
// comes. Its return with an empty list shows that clearing saves.
TEST_F(GameDataTest, VictoryProgressDisplayedListAndItsAlwaysSavingClear) {
    data->SetSkinVictoryProgressDisplay(4);
    EXPECT_TRUE(data->IsSkinVictoryProgressDisplayed(4));
    Forget("ListIdSkinVictoryProgressDisplayed");
    data->SetSkinVictoryProgressDisplay(4);
    EXPECT_FALSE(files_.Exists("ListIdSkinVictoryProgressDisplayed"));
    data->ClearSkinVictoryProgressDisplay();
    data->ClearSkinVictoryProgressDisplay();
    EXPECT_EQ(files_.Json("ListIdSkinVictoryProgressDisplayed"), R"({"value":[]})");
}

// A locked list is the total list without the unlocked ids. From {0, 1, 2, 3}, guns {0, 2} leave
// {1, 3}, and knives, with only 0 unlocked, leave {1, 2, 3}. Hammers are unlocked in reverse order
// to show that the order there does not matter.
TEST_F(GameDataTest, LockedSkinListsFollowTheTotalListInItsOrder) {
    GameData::SetListTotalSkinSource([] { return IdList{0, 1, 2, 3}; });
    data->UnlockGun(2);
    EXPECT_EQ(data->ListIdGunLock(), (IdList{1, 3}));
    EXPECT_EQ(data->ListIdKnifeLock(), (IdList{1, 2, 3}));
    data->SetListHammerUnlockedID({3, 2, 1, 0});
    EXPECT_TRUE(data->ListIdHammerLock().empty());
    EXPECT_EQ(data->ListIdSkinLock(), (IdList{1, 2, 3}));
}

TEST_F(GameDataTest, WithoutASourceTheTotalListIsTheGunCatalogue) {
    EXPECT_TRUE(GameData::ListTotalSkin().empty()) << "no catalogue, no skins";
    auto* config = Engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
    auto guns = std::make_shared<GunResourceData>();
    // The ids are not in numeric order, so the checks below can tell catalogue order from sorted
    // order.
    for (int id : {0, 4, 2}) {
        guns->listSkinResource.emplace_back(id, "water_gun", 100, SkinPlayerType::Coin,
                                            SkinShopType::Gun, nullptr);
    }
    config->gunResourceData = guns;
    EXPECT_EQ(GameData::ListTotalSkin(), (IdList{0, 4, 2}));
    EXPECT_EQ(data->ListIdGunLock(), (IdList{4, 2}));
}

// Asking for an unknown level adds a zeroed record, saves the dictionary and returns a reference
// to the stored record, not a copy. Writing through that reference does not save by itself.
TEST_F(GameDataTest, LevelPlayInfoIsMadeOnFirstAskAndSaved) {
    LevelPlayInfoData& seven = data->GetLevelPlayInfoData(7);
    EXPECT_EQ(seven, LevelPlayInfoData(7, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(files_.Json("DictLevelPlayInfoData"),
              R"({"value":{"list":[{"key":7,"value":{"levelId":7,"playCount":0,"victoryCount":0,)"
              R"("loseCount":0,"deadCount":0,"reviveCount":0,"skipCount":0,"replayCount":0,)"
              R"("score":0}}]}})");
    // Changed in place, it reaches the file with the next save of the dictionary.
    seven.playCount = 2;
    // Level 8 is new, so this call saves the whole dictionary and takes the changed playCount of
    // level 7 to the file with it.
    data->GetLevelPlayInfoData(8);
    EXPECT_EQ(data->GetLevelPlayInfoData(7).playCount, 2);
    // Replaces the record just made for level 8. The constructor takes its values in the order of
    // the JSON above, so the last one, 30, is the score.
    data->SetLevelPlayInfoData(LevelPlayInfoData(8, 1, 1, 0, 0, 0, 0, 0, 30));

    Engine::Destroy(data->gameObject());
    test_.Step();
    GameData* next = MakeGameData();
    EXPECT_EQ(next->DictLevelPlayInfoData().Keys(), (IdList{7, 8}));
    EXPECT_EQ(next->GetLevelPlayInfoData(7).playCount, 2);
    EXPECT_EQ(next->GetLevelPlayInfoData(8).score, 30);
}

// The file holds the plain tick count, not a formatted date, so it is compared with Ticks()
// directly.
TEST_F(GameDataTest, DateTimesAreSavedAsTicks) {
    const DateTime claimed(2025, 3, 14, 9, 26, 53);
    data->SetDayLogin(claimed);
    data->SetTimeSpin(DateTime(2025, 3, 15));
    EXPECT_EQ(files_.Json("DayLogin"), R"({"value":)" + std::to_string(claimed.Ticks()) + "}");
    EXPECT_EQ(data->DayLogin(), claimed);
    // 2025 is not a leap year: 31 + 28 + 15 = 74.
    EXPECT_EQ(data->TimeSpin().DayOfYear(), 74);
}

// The wheel's countdown writes its two keys every second: both files hold the new values when
// the call returns, and their folder is flushed once for the pair.
TEST_F(GameDataTest, TheSpinCountdownSavesBothKeysWithOneFolderFlush) {
    const DateTime at(2025, 3, 15, 12, 0, 7);
    const std::uint64_t flushes = Engine::AtomicFile::folderSyncCount();
    // Sets the countdown and its time together. Two separate setters would flush the folder twice,
    // once for each file.
    data->SetSpinCountdown(41.0f, at);
    EXPECT_EQ(Engine::AtomicFile::folderSyncCount(), flushes + 1);
    EXPECT_EQ(files_.Json("CountDownTimeSpin"), R"({"value":41.0})");
    EXPECT_EQ(files_.Json("TimeSpin"), R"({"value":)" + std::to_string(at.Ticks()) + "}");
    EXPECT_EQ(data->CountDownTimeSpin(), 41.0f);
    EXPECT_EQ(data->TimeSpin(), at);
    // A single setter outside still flushes its folder at once.
    data->SetCountDownTimeSpin(40.0f);
    EXPECT_EQ(Engine::AtomicFile::folderSyncCount(), flushes + 2);
}

// The list starts as [12], gets a second 12 and then has index 0 set to 15. With two entries the
// valid indexes are 0 and 1, so 2 and -1 both throw instead of growing the list.
TEST_F(GameDataTest, CabinetsAndItemColours) {
    data->AddCabinetItemCount(GameConfig::DefaultCabinetItemCount);
    data->SetCabinetItemCount(0, 15);
    EXPECT_EQ(files_.Json("ListCabinetItemCount"), R"({"value":[15,12]})");
    EXPECT_THROW(data->SetCabinetItemCount(2, 3), std::out_of_range);
    EXPECT_THROW(data->SetCabinetItemCount(-1, 3), std::out_of_range);

    // The same colour added a second time is neither stored nor written, as the missing file and
    // the size of 1 show.
    const ItemColorData red({{1, 0, 0, 1}});
    data->AddItemColor(red);
    Forget("ListItemColor");
    data->AddItemColor(red);
    EXPECT_FALSE(files_.Exists("ListItemColor"));
    EXPECT_EQ(data->ListItemColor().size(), 1u);
}

// Making a second GameData still runs the load, and its result goes to the first one. A value
// changed only in memory is lost that way: 999 becomes the saved 40 again.
TEST_F(GameDataTest, ADuplicateDestroysItselfButReloadsTheSurvivor) {
    data->SetCoin(40);
    data->Data.Coin = 999;  // changed in memory only
    GameData* duplicate = MakeGameData();
    EXPECT_TRUE(duplicate->gameObject()->isDestroying());
    EXPECT_EQ(GameData::Instance(), data);
    EXPECT_EQ(data->Coin(), 40) << "the reload installs the saved record in the survivor";
    // The duplicate is only marked for destruction until this step; its actual removal must not
    // clear the instance that the survivor holds.
    test_.Step();
    EXPECT_EQ(GameData::Instance(), data);
}

// Runs the routine on a throwaway component and records when it got past its wait.
class Waiter : public Engine::Component {
public:
    // Set only after the wait has been passed, so it stays false for as long as the routine is
    // suspended.
    bool done = false;
    Engine::Routine WaitOne() {
        co_await GameData::WaitFor1s();
        done = true;
    }
    Engine::Routine WaitOneRealtime() {
        co_await GameData::WaitFor1sRealTime();
        done = true;
    }
};

// Each wait is checked at 0.9 s and at 1.1 s, one frame before and after its 1 s, so rounding in
// the sum of 0.1 s frames cannot decide the result.
TEST_F(GameDataTest, SharedWaitsLastTheirDurationInTheirClock) {
    auto* waiter = Engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->WaitOne());
    test_.RunFor(0.9, 0.1);
    EXPECT_FALSE(waiter->done);
    test_.RunFor(0.2, 0.1);
    EXPECT_TRUE(waiter->done);

    auto* frozen = Engine::GameObject::Create("Frozen")->AddComponent<Waiter>();
    // With the time scale at 0 the game clock stands still, so only a wait that counts real time
    // can finish.
    Engine::Time::SetTimeScale(0.0f);
    frozen->StartRoutine(frozen->WaitOneRealtime());
    test_.RunFor(0.9, 0.1);
    EXPECT_FALSE(frozen->done);
    test_.RunFor(0.2, 0.1);
    EXPECT_TRUE(frozen->done) << "real time runs while the game is frozen";
    // The time scale is static state; it goes back to 1 so that the stopped clock does not carry
    // over.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(GameData::DelayHammerCooldown, 0.25f);
}

}  // namespace
