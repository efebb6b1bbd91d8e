#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/FaultWatch.h"
#include "app/SaveFiles.h"
#include "e2e/GameProcess.h"

// The bots' longer runs that CI makes on every change (label "bots"): a minute of the monkey, and
// the autoplay from a saved game at level 9 through a gift, two relics and the second room.
namespace {

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(BotsE2E, MonkeyPressesForAMinuteWithNoFaultAndNoScreenMissing) {
    E2E::GameProcess game;
    const int code = game.Run({"--monkey", "60", "--seed", "7", "--offline"});
    ASSERT_EQ(code, 0) << game.out() << game.err().substr(0, 4000);
    EXPECT_NE(game.out().find("monkey: seed 7, "), std::string::npos) << game.out();
    EXPECT_NE(game.out().find("in 60.0 s of game time"), std::string::npos) << game.out();
    EXPECT_NE(game.out().find("monkey: no faults"), std::string::npos) << game.out();
    EXPECT_EQ(game.out().find("not built yet"), std::string::npos) << game.out();
    for (const std::string& line : game.LogLines("error")) {
        EXPECT_TRUE(Shinebox::FaultWatch::IsExpectedError(line)) << line;
    }
}

// The saved game of a player at level 9 (index 8, a gift level), as the game wrote it for the
// e2e device (made by `--autoplay 8 --seed 5`).
TEST(BotsE2E, AutoplayFromLevelNinePlaysAGiftTwoRelicsAndOpensTheSecondRoom) {
    E2E::GameProcess game;
    const std::filesystem::path data = game.dataFolder() / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy(
        std::filesystem::path(SHINEBOX_SOURCE_DIR) / "tests" / "fixtures" / "saves-level9", data);
    const int code = game.Run({"--autoplay", "13", "--seed", "5", "--offline"});
    ASSERT_EQ(code, 0) << game.out() << game.err().substr(0, 4000);
    const std::string& out = game.out();
    EXPECT_NE(out.find("level 9 (index 8) gift: victory"), std::string::npos) << out;
    EXPECT_EQ(Count(out, ") rock: victory"), 2) << out;
    EXPECT_NE(out.find("RareRelicPopup: pressing \"AUCTION\""), std::string::npos) << out;
    EXPECT_NE(out.find("RareRelicPopup: pressing \"COLLECT\""), std::string::npos) << out;
    EXPECT_NE(out.find("level 21 (index 20)"), std::string::npos) << out;
    EXPECT_NE(out.find("NewRoomUnlockPopup 1"), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay: 13 of 13 levels won"), std::string::npos) << out;
    EXPECT_NE(out.find("the saves, the analytics and the bot's ledger agree"), std::string::npos)
        << out;
    const Shinebox::SaveFiles saves(data, E2E::GameProcess::kDeviceId);
    EXPECT_EQ(saves.Int("CabinetCollectionCount"), 2);
    EXPECT_EQ(saves.Int("CurrentTheme"), 2);
}

}  // namespace
