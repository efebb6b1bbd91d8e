/*
 * Checks the "more games" promotion from remote config to analytics by running the built game
 * against a local HTTP server. The suite set-up does the expensive work once: it fills a table of
 * served files, builds a remote config whose links point at the server, and runs the game twice in
 * one data folder. The tests then only read what those runs left: exit codes, printed text, the
 * server's request list, the analytics event file and the log. The number of event lines after the
 * first run separates the two starts, so it has to be taken between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "engine/Platform/LoopbackHttpServer.h"

namespace {

using Server = Engine::Testing::LoopbackHttpServer;

const std::filesystem::path kPngSuite = SHINEBOX_TESTDATA_DIR "/png";

// Binary mode keeps the picture bytes unchanged, so the corrupt files are served exactly as they
// are on disk.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Collects the GameName of each event called `name`, in file order. `skip` counts lines of the
// whole file, whatever their event: with 40 lines from the first start, skip 40 begins at the 41st
// line. Skipped lines are still parsed, so a malformed one throws there too.
std::vector<std::string> GameNames(const std::filesystem::path& events, const std::string& name,
                                   std::size_t skip = 0) {
    std::vector<std::string> names;
    std::ifstream in(events);
    std::size_t index = 0;
    for (std::string line; std::getline(in, line); ++index) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (index >= skip && event.at("name") == name) {
            names.push_back(event["params"].value("GameName", ""));
        }
    }
    return names;
}

std::size_t LineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    return count;
}

// Two starts of the game on one device with the network adapters and a promotion list served
// over loopback: two games with good icons, one game for each corrupt PngSuite picture, and a
// featured game with a portrait promotion picture. The second start plays a level with the bot.
class PromotionE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Returning here leaves game_ null, which SetUp() takes as the sign to skip each test.
        if (!std::filesystem::exists(kPngSuite)) {
            return;
        }
        files_["/good-1.png"] = ReadBytes(kPngSuite / "basn2c08.png");
        files_["/good-2.png"] = ReadBytes(kPngSuite / "basn6a08.png");
        files_["/full.png"] = ReadBytes(kPngSuite / "basn2c16.png");
        // The server has to exist before the JSON is built, because its Url() goes into the links.
        // The handler looks in files_ at request time, so pictures and /remote.json can be added
        // after this point as long as they are there before the first Run().
        server_ = std::make_unique<Server>([](const Server::Request& request) {
            Server::Response response;
            const auto file = files_.find(request.path);
            if (file == files_.end()) {
                response.status = 404;
            } else {
                response.contentType =
                    request.path.ends_with(".json") ? "application/json" : "image/png";
                response.body = file->second;
            }
            return response;
        });
        nlohmann::json games = nlohmann::json::array();
        auto game = [&](const std::string& name, const std::string& icon) {
            nlohmann::json entry = {{"GameName", name},
                                    {"IconLink", server_->Url(icon)},
                                    {"GameLink", "market://details?id=com.example." + name}};
            return entry;
        };
        // The featured game reuses the first good icon, and both of its full-size links name the
        // same picture, so /full.png stands for either orientation in the request counts.
        nlohmann::json featured = game("Featured", "/good-1.png");
        featured["Feature"] = true;
        featured["Portrait"] = true;
        featured["FullLink"] = server_->Url("/full.png");
        featured["FullPortraitLink"] = server_->Url("/full.png");
        games.push_back(featured);
        games.push_back(game("Second", "/good-2.png"));
        for (const auto& entry : std::filesystem::directory_iterator(kPngSuite)) {
            const std::string name = entry.path().filename().string();
            // The corrupt pictures are the PNG files whose names start with x. Each gets a path
            // under /bad/ and a game of its own, and badIcons_ remembers the path for the tests.
            if (name.front() == 'x' && entry.path().extension() == ".png") {
                files_["/bad/" + name] = ReadBytes(entry.path());
                games.push_back(game("Broken_" + entry.path().stem().string(), "/bad/" + name));
                badIcons_.insert("/bad/" + name);
            }
        }
        // The game list is embedded as a string holding JSON, not as a nested object, hence the
        // inner dump() before the outer one.
        const nlohmann::json remote = {
            {"GameRemote", {{"ShowMoregameVictory", true}, {"BonusDiamondRewardAds", 5}}},
            {"moregameInfor", nlohmann::json{{"Moregames", games}}.dump()}};
        files_["/remote.json"] = remote.dump();

        game_ = std::make_unique<E2E::GameProcess>();
        const std::vector<std::string> common = {
            "--ads", "device", "--remote-config", server_->Url("/remote.json"), "--seed", "1"};
        std::vector<std::string> first = common;
        first.insert(first.end(), {"--frames", "300", "--fixed-dt", "0.016"});
        firstExit_ = game_->Run(first);
        // Taken before the second run appends its events; later it would count both starts and
        // leave nothing to find after the skip.
        firstEvents_ = LineCount(Events());
        std::vector<std::string> second = common;
        second.insert(second.end(), {"--autoplay", "1"});
        secondExit_ = game_->Run(second);
        secondOut_ = game_->out();
        // Only the serving ends here. The object stays alive because the tests still read its
        // request list.
        server_->Stop();
    }
    static void TearDownTestSuite() {
        game_.reset();
        server_.reset();
    }
    void SetUp() override {
        if (!game_) {
            GTEST_SKIP() << "needs the PngSuite pictures in " << kPngSuite;
        }
    }
    static std::filesystem::path Events() {
        return game_->dataFolder() / "data" / "analytics" / "events.jsonl";
    }
    // Counts the requests for exactly this path over both starts together, so one download per
    // start gives 2.
    static int Requests(const std::string& path) {
        const auto requests = server_->requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const auto& r) { return r.path == path; }));
    }

    static inline std::map<std::string, std::string> files_;
    static inline std::set<std::string> badIcons_;
    static inline std::unique_ptr<Server> server_;
    static inline std::unique_ptr<E2E::GameProcess> game_;
    // Starts at -1 so that a run that never happened cannot pass for exit code 0.
    static inline int firstExit_ = -1;
    static inline int secondExit_ = -1;
    static inline std::size_t firstEvents_ = 0;
    static inline std::string secondOut_;
};

TEST_F(PromotionE2E, TheFullScreenPromotionShowsOnTheSecondStartOnly) {
    ASSERT_EQ(firstExit_, 0);
    ASSERT_EQ(secondExit_, 0) << secondOut_;
    const auto all = GameNames(Events(), "Moregame_Impression");
    const auto second = GameNames(Events(), "Moregame_Impression", firstEvents_);
    EXPECT_EQ(second, std::vector<std::string>{"Featured"});
    // The second start's events are a subset of all events, so equal sizes mean the first start
    // added none.
    EXPECT_EQ(all.size(), second.size()) << "none on the first start";
    EXPECT_NE(secondOut_.find("1 of 1 levels won"), std::string::npos) << secondOut_;
}

TEST_F(PromotionE2E, PicturesComeFromTheLoopbackServer) {
    EXPECT_EQ(Requests("/remote.json"), 2);
    EXPECT_EQ(Requests("/full.png"), 2) << "downloaded on both starts, shown on the second";
    for (const char* icon : {"/good-1.png", "/good-2.png"}) {
        EXPECT_EQ(Requests(icon), 2) << icon;
    }
    // Stops the test if the suite folder yields another number of corrupt pictures; with an empty
    // set the loop below would pass without checking a thing.
    ASSERT_EQ(badIcons_.size(), 14u);
    for (const std::string& icon : badIcons_) {
        EXPECT_EQ(Requests(icon), 2) << icon;
    }
}

// The victory popup's strip has a slot for each game whose icon decoded; the corrupt ones are
// skipped without an error.
TEST_F(PromotionE2E, TheVictoryStripShowsTheGamesWithGoodIconsOnly) {
    const auto slots = GameNames(Events(), "Moregame_Icon_Impr", firstEvents_);
    EXPECT_EQ(std::set<std::string>(slots.begin(), slots.end()),
              (std::set<std::string>{"Featured", "Second"}));
    // The set above ignores order and repeats, so the size is checked as well to rule out a game
    // shown twice.
    EXPECT_EQ(slots.size(), 2u);
    for (const std::string& error : game_->LogLines("error")) {
        // "icture" matches both "Picture" and "picture".
        for (const char* about : {"Moregame", "icture", "PNG", "png"}) {
            EXPECT_EQ(error.find(about), std::string::npos) << error;
        }
    }
}

}  // namespace
