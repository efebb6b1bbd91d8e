/*
 * Checks CheckRun, which compares the saves before and after a bot's run with the logged events
 * and the bot's ledger, and the functions that cut one run's events out of the log files. SmallRun
 * holds records of one run that agree with one another, so an unchanged copy must give no message,
 * and each mismatch case alters a fresh copy. The log test writes its files in two stages, because
 * the run's start line has to be taken before newer events follow it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "app/AutoplayEndChecks.h"

using namespace Shinebox;

namespace {

LoggedEvent Ev(std::string name, std::map<std::string, std::string> params = {}) {
    return {std::move(name), std::move(params)};
}

LoggedEvent Coins(const char* state, int value, const char* location) {
    return Ev("game_economy", {{"currency", "Coin"},
                               {"value", std::to_string(value)},
                               {"state", state},
                               {"location", location}});
}

// A small run from level index 4: level 5 won (150 coins, its item kept, then the older item 1
// sold for 100), level 6 a relic sold at the auction for 300, and level 7 begun when it ended.
struct SmallRun {
    SavedProgress start;
    SavedProgress end;
    std::vector<LoggedEvent> events;
    RunLedger ledger;

    SmallRun() {
        start.currentLevel = 4;
        start.coins = 100;
        start.collected = {1};
        start.levels[1] = {1, 1};

        // Level indices 4 and 5 are won and 6 is merely begun, so the saved index must move by
        // two, from 4 to 6.
        ledger.plays = {{4, true, false, false}, {5, true, true, true}, {6}};
        ledger.victoryCoins = 150;
        ledger.auctionCoins = 300;
        ledger.auctionSales = 1;
        ledger.itemSales = 1;
        ledger.collectedByWins = {4};
        ledger.sellValues = {{1, 100}, {4, 130}};

        // Events number levels from one, the saves from zero, so level 5 here is index 4. The
        // cases below reach entries 2, 3 and 15 by position; an entry added or removed before them
        // shifts those cases onto other events.
        events = {
            Ev("level_start", {{"level", "5"}}),
            Ev("Lv_Start_5"),
            Ev("game_start", {{"level", "5"}}),
            Ev("level_end", {{"level", "5"}, {"success", "True"}}),
            Ev("Lv_Com_5"),
            Ev("game_end_StarThree", {{"level", "5"}}),
            Coins("earn", 150, "victory_popup"),
            Coins("earn", 100, "sell_item"),
            Ev("level_start", {{"level", "6"}}),
            Ev("Lv_Start_6"),
            Ev("game_start", {{"level", "6"}}),
            Ev("level_start", {{"level", "6"}}),
            Ev("Auction_Start_6"),
            Coins("earn", 300, "sell_item"),
            Ev("level_start", {{"level", "6"}}),
            Ev("Auction_Com_6"),
            Ev("level_start", {{"level", "7"}}),
            Ev("Lv_Start_7"),
            Ev("game_start", {{"level", "7"}}),
        };

        end.currentLevel = 6;
        // 100 at the start + 150 + 100 + 300 earned = 650.
        end.coins = 650;
        end.collected = {4};
        // Each pair is plays, then victories. Index 5 has a play but no victory although it was
        // won, since a relic's win is not counted; index 1 is as it was at the start.
        end.levels = {{1, {1, 1}}, {4, {1, 1}}, {5, {1, 0}}, {6, {1, 0}}};
    }
};

std::string Joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) {
        text += message + "\n";
    }
    return text;
}

TEST(AutoplayEndChecks, ARunThatFollowsTheRulesPasses) {
    const SmallRun run;
    EXPECT_EQ(Joined(CheckRun(run.start, run.end, run.events, run.ledger)), "");
}

TEST(AutoplayEndChecks, EachMismatchIsNamed) {
    // The event cases count from one and leave the coin events out: entry 15 has three of them
    // before it, so its place in the family is 15 - 3 + 1 = 13.
    const struct {
        const char* what;
        std::function<void(SmallRun&)> change;
        const char* message;
    } cases[] = {
        {"coins saved that the analytics never earned", [](SmallRun& r) { r.end.coins += 50; },
         "coins: the saves went from 100 to 700"},
        {"a victory paid other than the ledger says",
         [](SmallRun& r) { r.ledger.victoryCoins = 450; },
         "victory earnings are 150, the bot's ledger says 450"},
        {"an item gone without a sale",
         [](SmallRun& r) {
             // The matching event keeps the coins in balance, 650 + 130 = 780 on both sides, so
             // the mismatch left to find is two items gone against one sale.
             r.end.collected = {};
             r.end.coins += 130;
             r.events.push_back(Coins("earn", 130, "location_none"));
         },
         "the items [1, 4] left it, but the bot sold 1"},
        {"an auctioned relic in the collection",
         [](SmallRun& r) {
             r.end.collected = {4, 5};
         },
         "the relic of level index 5 was auctioned but is collected"},
        {"a gun owned that nothing unlocked",
         [](SmallRun& r) {
             r.end.guns = {0, 3};
         },
         "the Gun skins owned are {0, 3}, not {0}"},
        {"a hammer selected that is not owned", [](SmallRun& r) { r.end.hammerSelected = 2; },
         "the Hammer skin selected, 2, is not owned"},
        {"a level whose victory went uncounted",
         [](SmallRun& r) {
             r.end.levels[4] = {1, 0};
         },
         "level index 4 went up by 1 plays and 0 victories, not 1 and 1"},
        {"the level not advanced", [](SmallRun& r) { r.end.currentLevel = 5; },
         "the saved level index is 5, not 6"},
        {"past the end, the last level begun again but its index not saved",
         [](SmallRun& r) {
             // 38 + 2 wins gives 40, but the last level begun again has to be saved as 39.
             r.start.currentLevel = 38;
             r.end.currentLevel = 40;
         },
         "the saved level index is 40, not 39 (38 + 2 won)"},
        {"the level's completion before its start",
         [](SmallRun& r) { std::swap(r.events[2], r.events[3]); },
         "event 3 of the family is level_end(5) success, not game_start(5)"},
        {"the auction's completion missing",
         [](SmallRun& r) { r.events.erase(r.events.begin() + 15); },
         "event 13 of the family is level_start(7), not Auction_Com_6"},
    };
    // A change may upset more than one rule, so the messages are joined and searched for the one
    // expected, and others may stand beside it.
    for (const auto& c : cases) {
        SmallRun run;
        c.change(run);
        const std::string messages = Joined(CheckRun(run.start, run.end, run.events, run.ledger));
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.what << ": got\n" << messages;
    }
}

TEST(AutoplayEndChecks, ARunsEventsAreThoseAfterItsStartInTheRotatedFilesToo) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("shinebox-end-checks-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::filesystem::path folder = root / "analytics";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* file, const std::string& text) {
        std::ofstream(folder / file) << text;
    };
    write("events.1.jsonl",
          "{\"time\":\"t1\",\"name\":\"old\",\"params\":{}}\n"
          "{\"time\":\"t2\",\"name\":\"game_start\",\"params\":{\"level\":\"3\"}}\n");
    EXPECT_EQ(LastEventLine(root),
              "{\"time\":\"t2\",\"name\":\"game_start\",\"params\":{\"level\":\"3\"}}");
    // Taken while the rotated file is alone; once events.jsonl is written the last line would be
    // the t3 event, with nothing after it.
    const std::string startLine = LastEventLine(root);
    write("events.jsonl",
          "not an event\n"
          "{\"time\":\"t3\",\"name\":\"game_economy\",\"params\":{\"value\":5}}\n");
    std::size_t skipped = 0;
    // Two events from the rotated file and one from the current one; the line that is not JSON is
    // counted in skipped and does not stop the reading.
    EXPECT_EQ(ReadLoggedEvents(root, &skipped).size(), 3u);
    EXPECT_EQ(skipped, 1u);
    const auto events = EventsAfter(root, startLine);
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].name, "game_economy");
    EXPECT_EQ((*events)[0].params.at("value"), "5");
    // A start line that is in neither file gives no result, so a lost start can be told from a run
    // without events.
    EXPECT_FALSE(EventsAfter(root, "{\"time\":\"t0\",\"name\":\"gone\"}"));
    EXPECT_EQ(EventsAfter(root, "")->size(), 3u);
    std::filesystem::remove_all(root);
}

}  // namespace
