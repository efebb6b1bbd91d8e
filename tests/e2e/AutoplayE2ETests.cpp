#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/FaultWatch.h"
#include "app/SaveFiles.h"
#include "e2e/GameProcess.h"

namespace {

constexpr int kLevels = 3;

// The first three levels (all plain washing levels) played by the bot from a fresh install.
class AutoplayE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Made here and not in the fixture's constructor, which would play the levels again for
        // each test.
        game_ = std::make_unique<E2E::GameProcess>();
        exitCode_ = game_->Run({"--autoplay", std::to_string(kLevels), "--seed", "1", "--offline"});
    }
    static void TearDownTestSuite() { game_.reset(); }

    static std::unique_ptr<E2E::GameProcess> game_;
    static int exitCode_;
};

std::unique_ptr<E2E::GameProcess> AutoplayE2E::game_;
int AutoplayE2E::exitCode_ = -1;

TEST_F(AutoplayE2E, WinsEveryLevelWithALineEach) {
    // A failed run stops this test alone; the others still examine whatever files it left. The
    // error output is cut to 4000 characters to keep the failure message readable.
    ASSERT_EQ(exitCode_, 0) << game_->out() << game_->err().substr(0, 4000);
    for (int index = 0; index < kLevels; ++index) {
        // For index 0 this gives "level 1 (index 0) normal: victory, ". What follows the comma is
        // not compared.
        const std::string line = "level " + std::to_string(index + 1) + " (index " +
                                 std::to_string(index) + ") normal: victory, ";
        EXPECT_NE(game_->out().find(line), std::string::npos) << line << "\n" << game_->out();
    }
    // The counts and the seed are literals here, so a change to kLevels or to the seed in
    // SetUpTestSuite must be repeated in this text.
    EXPECT_NE(game_->out().find("autoplay: 3 of 3 levels won (seed 1)"), std::string::npos)
        << game_->out();
}

TEST_F(AutoplayE2E, TheSaveFilesHoldTheLevelsWonAndTheirItems) {
    const Shinebox::SaveFiles saves(game_->dataFolder() / "data", E2E::GameProcess::kDeviceId);
    EXPECT_EQ(saves.Int("CurrentLevel"), kLevels);
    EXPECT_EQ(saves.Int("LevelUnlocked"), kLevels);
    // Every item won, in order, but for those the bot sold in the collection.
    std::vector<std::int32_t> collected{0, 1, 2};
    const std::string sold = "autoplay: sold item ";
    for (std::size_t at = game_->out().find(sold); at != std::string::npos;
         at = game_->out().find(sold, at + 1)) {
        const int id = std::stoi(game_->out().substr(at + sold.size()));
        collected.erase(std::remove(collected.begin(), collected.end(), id), collected.end());
    }
    EXPECT_EQ(saves.IntList("ListItemCollectedID"), collected);
    EXPECT_EQ(saves.Int("CabinetCollectionCount"), 1);
    EXPECT_EQ(saves.Int("CurrentTheme"), 1);
    EXPECT_FALSE(saves.Bool("ReachFullLevel"));
    const auto levels = saves.LevelStats();
    for (int index = 0; index < kLevels; ++index) {
        ASSERT_TRUE(levels.contains(index)) << index;
        EXPECT_EQ(levels.at(index).playCount, 1) << index;
        EXPECT_EQ(levels.at(index).victoryCount, 1) << index;
    }
}

struct Event {
    std::string name;
    nlohmann::json params;
};

std::vector<Event> ReadEvents(const std::filesystem::path& file) {
    std::vector<Event> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // A malformed line, even a blank one, throws and fails the test, as does an event without
        // a name. Missing params become an empty object, so Param can query it.
        const nlohmann::json json = nlohmann::json::parse(line);
        events.push_back(
            {json.at("name").get<std::string>(), json.value("params", nlohmann::json::object())});
    }
    return events;
}

// The text or number of a parameter, as text.
std::string Param(const Event& event, const std::string& key) {
    if (!event.params.contains(key)) {
        return "(none)";
    }
    const nlohmann::json& value = event.params.at(key);
    // dump() would put quotes around a string, so strings are taken as they are. The number 2
    // becomes "2", while a JSON true would become "true" and not match the "True" expected below.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

TEST_F(AutoplayE2E, TheAnalyticsTellEachLevelsStartAndVictoryInOrder) {
    const std::vector<Event> events =
        ReadEvents(game_->dataFolder() / "data" / "analytics" / "events.jsonl");
    // The level events of the run, in the order they were sent.
    std::vector<std::string> story;
    for (const Event& event : events) {
        const std::string& name = event.name;
        if (name == "level_start" || name == "level_end") {
            story.push_back(name + " " + Param(event, "level") +
                            (name == "level_end" ? " " + Param(event, "success") : ""));
        } else if (name.rfind("Lv_", 0) == 0) {
            story.push_back(name);
        } else if (name.rfind("game_start", 0) == 0 || name.rfind("game_end", 0) == 0) {
            story.push_back(name.substr(0, name.find('_', 5)) + " " + Param(event, "level") + " " +
                            Param(event, "location") + " " + Param(event, "state"));
        }
    }
    // The bot stops once the last victory's popup has opened the next level, whose start may
    // be told already: the story ends with the levels played.
    story.erase(std::find(story.begin(), story.end(), "level_start " + std::to_string(kLevels + 1)),
                story.end());
    std::vector<std::string> expected;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string n = std::to_string(level);
        expected.insert(
            expected.end(),
            {"level_start " + n, "Lv_Start_" + n, "game_start " + n + " gameplay playing",
             "level_end " + n + " True", "Lv_Com_" + n, "game_end " + n + " gameplay victory"});
    }
    // A new player's first level opens with the scene, before the cloud service is ready, and an
    // event without parameters sent before then is lost (those with parameters wait): so the
    // first Lv_Start may be missing, and only that one.
    if (std::find(story.begin(), story.end(), "Lv_Start_1") == story.end()) {
        expected.erase(std::find(expected.begin(), expected.end(), "Lv_Start_1"));
    }
    EXPECT_EQ(story, expected);
    // The end events carry the stars as the mode (game_end_StarOne ... game_end_StarThree).
    for (const Event& event : events) {
        if (event.name.rfind("game_end", 0) == 0) {
            EXPECT_TRUE(event.name == "game_end_StarOne" || event.name == "game_end_StarTwo" ||
                        event.name == "game_end_StarThree")
                << event.name;
        }
    }
}

TEST_F(AutoplayE2E, TheLogHoldsNoErrorsButTheScreensNotBuiltYet) {
    const std::vector<std::string> errors = game_->LogLines("error");
    for (const std::string& line : errors) {
        EXPECT_TRUE(Shinebox::FaultWatch::IsExpectedError(line)) << line;
    }
    // LogLines returns nothing for a file that cannot be opened, which would let the loop above
    // pass without testing a line.
    EXPECT_FALSE(game_->LogLines("info").empty()) << "the log file was not written";
}

// The next start of the same player, as a person starts the game: the console shows warnings and
// errors only (info lines go to the log file, and to the console with --verbose), and the start
// logs no error.
TEST_F(AutoplayE2E, AReturningPlayersStartLogsNoErrorAndKeepsInfoOffTheConsole) {
    ASSERT_EQ(exitCode_, 0);
    const std::vector<std::string> start = {"--frames", "300", "--fixed-dt", "0.016", "--offline"};
    std::filesystem::remove(game_->dataFolder() / "data" / "logs" / "shinebox.log");
    ASSERT_EQ(game_->Run(start), 0) << game_->err();
    for (const std::string& line : game_->LogLines("error")) {
        EXPECT_FALSE(Shinebox::FaultWatch::MissingScreenIn(line).empty()) << line;
    }
    EXPECT_FALSE(game_->LogLines("info").empty()) << "the log file was not written";
    EXPECT_EQ(game_->err().find("[I]"), std::string::npos) << game_->err();

    std::vector<std::string> verbose = start;
    verbose.push_back("--verbose");
    ASSERT_EQ(game_->Run(verbose), 0) << game_->err();
    EXPECT_NE(game_->err().find("[I] All Data Loaded"), std::string::npos) << game_->err();
}

}  // namespace
