/*
 * Lets the game press at random for a short seeded run in its own process, then requires a clean
 * exit, a count of actions, a line reporting no faults, and no unexpected errors in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/FaultWatch.h"
#include "e2e/GameProcess.h"

namespace {

// A short soak from a fresh install: the splash, the GamePlay scene and whatever the presses
// open.
TEST(MonkeyE2E, PressesAtRandomWithoutAFault) {
    E2E::GameProcess game;
    const int code = game.Run({"--monkey", "20", "--seed", "2", "--offline"});
    ASSERT_EQ(code, 0) << game.out() << game.err().substr(0, 4000);
    const std::string prefix = "monkey: seed 2, ";
    const std::size_t at = game.out().find(prefix);
    ASSERT_NE(at, std::string::npos) << game.out();
    // Starts right after the prefix, at the number. stoi reads the leading digits and ignores the
    // rest, but throws if there are none.
    const std::string counted = game.out().substr(at + prefix.size());
    ASSERT_NE(counted.find(" actions"), std::string::npos) << game.out();
    EXPECT_GT(std::stoi(counted), 20);
    EXPECT_NE(game.out().find("monkey: no faults"), std::string::npos) << game.out();
    for (const std::string& line : game.LogLines("error")) {
        EXPECT_TRUE(Shinebox::FaultWatch::IsExpectedError(line)) << line;
    }
}

}  // namespace
