/*
 * Checks that SaveFiles can read from disk what GameData writes, given the same device identifier.
 * The identifier enters both the file name and the scrambling of the content, so the first test
 * pins the naming and the second makes a round trip through a test world. That second test ends
 * with the failures: a different device, a value of the wrong type and a file without the expected
 * member.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/SaveFiles.h"
#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/RunStatics.h"

using Shinebox::SaveFiles;

namespace {

TEST(SaveFiles, NamesFilesByTheScrambledKeyBytesInDecimal) {
    // 'C'^'3' = 112, 'o'^'f' = 9, 'i'^'2' = 91, 'n'^'a' = 15.
    EXPECT_EQ(SaveFiles::FileName("Coin", "3f2a"), "11299115.dat");
    // The identifier repeats from its first byte; a longer key wraps round it.
    EXPECT_EQ(SaveFiles::FileName("CoinC", "3f2a"), "11299115112.dat");
    // The same key gives different names on two devices, so a save can't be found without its
    // identifier. An empty identifier is refused by the constructor.
    EXPECT_NE(SaveFiles::FileName("Coin", "a-device"), SaveFiles::FileName("Coin", "b-device"));
    EXPECT_THROW(SaveFiles("/tmp", ""), std::runtime_error);
}

TEST(SaveFiles, DecodesWhatTheGameSaved) {
    Engine::Testing::TestWorldOptions options;
    options.deviceId = "qa-device-7";
    Engine::Testing::TestWorld world(options);
    ResetRunStatics();  // the device of an earlier test in this process is not this one
    GameData* data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
    data->SetCurrentLevel(7);
    data->AddItemCollect(3);
    data->AddItemCollect(5);
    // This is a local copy, so the counts changed below reach the game data only through
    // SetLevelPlayInfoData.
    Halvek::SaveData::LevelPlayInfoData record = data->GetLevelPlayInfoData(2);
    record.playCount = 4;
    record.victoryCount = 1;
    data->SetLevelPlayInfoData(record);
    data->SetCurrentTheme(2);

    // The identifier must equal options.deviceId above, or the names worked out here would not
    // match the files written.
    const SaveFiles saves(world.dataFolder(), "qa-device-7");
    EXPECT_EQ(saves.Int("CurrentLevel"), 7);
    EXPECT_EQ(saves.Int("CurrentTheme"), 2);
    // This count, ReachFullLevel and ListCabinetItemCount are not set by the test, so their
    // expected values come from the game data's own saving.
    EXPECT_EQ(saves.Int("CabinetCollectionCount"), 1);
    EXPECT_FALSE(saves.Bool("ReachFullLevel"));
    EXPECT_EQ(saves.IntList("ListItemCollectedID"), (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(saves.IntList("ListCabinetItemCount"), std::vector<std::int32_t>{12});
    const auto stats = saves.LevelStats();
    ASSERT_TRUE(stats.contains(2));
    EXPECT_EQ(stats.at(2).playCount, 4);
    EXPECT_EQ(stats.at(2).victoryCount, 1);
    EXPECT_EQ(saves.Text("CurrentLevel"), "{\"value\":7}");

    // Another device's reading, and wrong shapes, fail with the key named.
    const SaveFiles elsewhere(world.dataFolder(), "qa-device-8");
    // Reading for qa-device-8 looks for other file names in the same folder, so the save is simply
    // absent and Int throws.
    EXPECT_FALSE(elsewhere.Exists("CurrentLevel"));
    EXPECT_THROW(elsewhere.Int("CurrentLevel"), std::runtime_error);
    EXPECT_THROW(saves.Bool("CurrentLevel"), std::runtime_error);
    EXPECT_THROW(saves.IntList("Coin"), std::runtime_error);
    {
        // The inner block closes the stream, and so flushes it, before Int reads the file. Binary
        // mode keeps the scrambled bytes from being altered by newline translation.
        std::ofstream out(world.dataFolder() / SaveFiles::FileName("Coin", "qa-device-7"),
                          std::ios::binary);
        out << SaveFiles::Scramble("{\"coins\":1}", "qa-device-7");
    }
    // A plain try block is used because the message must be inspected too: it has to name the key.
    try {
        saves.Int("Coin");
        ADD_FAILURE() << "a file without a value member was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Coin"), std::string::npos) << error.what();
    }
}

}  // namespace
