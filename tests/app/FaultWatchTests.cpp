/*
 * Checks how FaultWatch sorts logged errors into real faults and ones the game logs on purpose,
 * and how it picks out the names of missing screens. The first test puts single lines through the
 * static classifiers; the second logs real lines and lets a live watch gather them over two polls.
 */
#include <gtest/gtest.h>

#include "app/FaultWatch.h"
#include "engine/Core/Log.h"

using Shinebox::FaultWatch;

namespace {

// The two classifiers are independent: the GameplayMenu line still yields its screen name although
// it counts as a fault. The "twice" line shows that an expected text must match to its end, not
// just at its start.
TEST(FaultWatch, TellsFaultsFromErrorsLoggedOnPurpose) {
    struct Case {
        const char* line;
        bool expected;
        const char* screen;
    };
    const Case cases[] = {
        {"CanvasManager: the screen WinPopup is in neither the assets nor the table", true,
         "WinPopup"},
        {"CanvasManager: the screen GiftBoxPopup is in neither the assets nor the table", true,
         "GiftBoxPopup"},
        // The level cannot be played without its own screen.
        {"CanvasManager: the screen GameplayMenu is in neither the assets nor the table", false,
         "GameplayMenu"},
        {"CanvasManager: the screen WinPopup has no template at \"UI/WinPopup\"", false, ""},
        {"Done Smash Egg", true, ""},
        {"Done Smash Egg twice", false, ""},
        {"Exception in GameManager.Update: bad", false, ""},
        {"Routine 'Victory' of GameManager failed: dead reference", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultWatch::IsExpectedError(c.line), c.expected) << c.line;
        EXPECT_EQ(FaultWatch::MissingScreenIn(c.line), c.screen) << c.line;
    }
}

TEST(FaultWatch, CollectsFaultsAndEveryPushOfAMissingScreen) {
    // The console switch is global, so it is turned back on below for later tests.
    Engine::Log::SetConsoleEnabled(false);
    FaultWatch watch;
    Engine::Log::Error("CanvasManager: the screen WinPopup is in neither the assets nor the table");
    Engine::Log::Warning("a warning is never a fault");
    Engine::Log::Error("Exception in Cleaner.Update: out of range");
    watch.Poll();
    Engine::Log::Error("CanvasManager: the screen WinPopup is in neither the assets nor the table");
    Engine::Log::Error("Done Smash Egg");
    watch.Poll();
    Engine::Log::SetConsoleEnabled(true);

    EXPECT_EQ(watch.faults(),
              std::vector<std::string>{"Exception in Cleaner.Update: out of range"});
    // Two WinPopup lines and one "Done Smash Egg" make three, so the second poll does not count
    // the first poll's lines again.
    EXPECT_EQ(watch.expectedErrors(), 3);
    EXPECT_EQ(watch.missingScreens(), std::set<std::string>{"WinPopup"});
    // The set holds a name once, while this list has one entry for each push; taking it also
    // empties it.
    EXPECT_EQ(watch.TakeMissingPushes(), (std::vector<std::string>{"WinPopup", "WinPopup"}));
    EXPECT_TRUE(watch.TakeMissingPushes().empty());
}

}  // namespace
