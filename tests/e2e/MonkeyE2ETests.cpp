#include <gtest/gtest.h>

#include <regex>

#include "app/FaultWatch.h"
#include "e2e/GameProcess.h"

namespace {

// A short soak from a fresh install: the splash, the GamePlay scene and whatever the presses
// open.
TEST(MonkeyE2E, PressesAtRandomWithoutAFault) {
    E2E::GameProcess game;
    const int code = game.Run({"--monkey", "20", "--seed", "2", "--offline"});
    ASSERT_EQ(code, 0) << game.out() << game.err().substr(0, 4000);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(game.out(), match, std::regex("monkey: seed 2, (\\d+) actions")))
        << game.out();
    EXPECT_GT(std::stoi(match[1]), 20);
    EXPECT_NE(game.out().find("monkey: no faults"), std::string::npos) << game.out();
    for (const std::string& line : game.LogLines("error")) {
        EXPECT_TRUE(Shinebox::FaultWatch::IsExpectedError(line)) << line;
    }
}

}  // namespace
