/*
 * Runs the remote-configuration holder against a service that reads a local file, then checks two
 * small text and list helpers. A holder test first installs the service with UseSource, then
 * builds the holder, because the holder's load needs a service in the world. It then steps frames
 * until the static completion flag is set, while a worker thread reads the texts and swaps the
 * records. Comparing shared pointers shows that a record was kept, and comparing values shows what
 * a replaced one holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/RemoteConfig.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Random.h"
#include "engine/Serialization/Json.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/RemoteConfigManager.h"
#include "game/config/RemoteService/APIExtention.h"

namespace {

using namespace Halvek::RemoteService;
using Engine::LogLevel;

// Steps frames until `done`, giving the service's worker thread the processor in between; fails
// after a bound of real time (the worker does real file work).
template <class Predicate>
::testing::AssertionResult StepUntilWorkerDone(Engine::Testing::TestWorld& test, Predicate done) {
    // The bound uses the steady clock, not the world's, because stepped frames move game time at a
    // rate unrelated to the worker's real progress.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock, so work that is already done succeeds without a
    // frame, even at the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return ::testing::AssertionFailure() << "not done within 10 s";
        }
        test.Step();
        std::this_thread::yield();
    }
    return ::testing::AssertionSuccess();
}

// Members exist before the constructor body runs and outlive the destructor body, so the
// dependency status is set and cleared while the world is alive. The world is declared last and
// therefore goes first, before the default records.
class RemoteConfigManagerTest : public ::testing::Test {
protected:
    RemoteConfigManagerTest() {
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(
            Engine::Cloud::DependencyStatus::Available);
    }
    // The status is static and would carry over into later tests, so the override is removed here.
    ~RemoteConfigManagerTest() override {
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(std::nullopt);
    }

    // The world's remote-configuration service, reading `document` from a file (none: offline).
    Engine::Cloud::RemoteConfig& UseSource(std::optional<std::string> document) {
        Engine::Cloud::RemoteConfigSettings settings;
        if (document) {
            const auto file = test.dataFolder() / "server.json";
            // The temporary stream closes at the end of this statement, so the whole text is on
            // disk before the service gets the path. Binary mode keeps line ends as given.
            std::ofstream(file, std::ios::binary) << *document;
            settings.address = file.string();
        }
        // The cache lies in the world's own data folder, beside server.json.
        settings.cacheFolder = test.dataFolder() / "remote-config";
        return *test.world().AddSystem(
            std::make_unique<Engine::Cloud::RemoteConfig>(std::move(settings)));
    }

    // A holder wired with defaults the way content wires it.
    RemoteConfigManager* MakeHolder() {
        // The scope stays open until the function returns, so the defaults are wired before it
        // ends. Daily reward, spin and collection get no default here, which lets tests see what
        // an unwired record becomes.
        Engine::World::BuildScope scope(test.world());
        auto* holder =
            Engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        holder->apiInforDF = apiDefault;
        holder->gameRemoteDF = gameDefault;
        holder->skinConfigDF = skinDefault;
        holder->coinAdsConfigDF = coinDefault;
        return holder;
    }

    // The 25 differs from a fresh record's 0, so a test can tell a member filled from this default
    // from one left fresh.
    std::shared_ptr<const ApiInfor> apiDefault =
        std::make_shared<const ApiInfor>(ApiInfor{true, false, 30.0f, 25.0f, 0.0f, false, {}});
    std::shared_ptr<const GameRemote> gameDefault = [] {
        GameRemote record;
        record.BonusDiamondRewardAds = 7;
        record.ShowMoregameVictory = true;
        return std::make_shared<const GameRemote>(record);
    }();
    // The three lists run in parallel: position 1 is skin 1, at cost 500, of kind 0. They must
    // stay equally long.
    std::shared_ptr<const SkinConfig> skinDefault =
        std::make_shared<const SkinConfig>(SkinConfig{{0, 1, 2}, {0, 500, 1000}, {0, 0, 1}});
    std::shared_ptr<const CoinAdsConfig> coinDefault =
        std::make_shared<const CoinAdsConfig>(CoinAdsConfig{150});
    Engine::Testing::TestWorld test;
};

TEST_F(RemoteConfigManagerTest, OfflineFirstLaunchEndsOnTheDefaultCopiesThemselves) {
    UseSource(std::nullopt);
    RemoteConfigManager* holder = MakeHolder();
    EXPECT_EQ(holder->GetApiInfor(), apiDefault) << "live starts as the default object itself";
    // The flag is static, so a new holder has to start with it false whatever earlier holders left
    // behind.
    EXPECT_FALSE(RemoteConfigManager::IsGetDataCompleted());
    EXPECT_FALSE(holder->IsFetchCompleted());
    ASSERT_TRUE(
        StepUntilWorkerDone(test, [] { return RemoteConfigManager::IsGetDataCompleted(); }));

    EXPECT_TRUE(holder->IsFetchCompleted());
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "Tag Halvek log Fetch encountered an error."));
    EXPECT_TRUE(
        test.log().Contains(LogLevel::Info, "Tag Halvek log Fetch failed for unknown reason"));
    // Read back from the registered defaults: new objects with the default values.
    EXPECT_EQ(*holder->GetApiInfor(), *apiDefault);
    EXPECT_EQ(*holder->GetGameRemote(), *gameDefault);
    EXPECT_EQ(*holder->GetSkinConfig(), *skinDefault);
    EXPECT_EQ(*holder->GetCoinAdsConfig(), *coinDefault);
    EXPECT_EQ(*holder->GetCollectionConfig(), CollectionConfig{}) << "unwired: a fresh record";
    // The default is given as compact JSON text, and a number without a default text gives an
    // empty string instead of failing.
    EXPECT_EQ(holder->CopyDefaultValue(5), R"({"coinAdsAmount":150})");
    EXPECT_EQ(holder->CopyDefaultValue(7), "");
    EXPECT_EQ(GameData::ListTotalSkin(), (GameData::IdList{0, 1, 2}));
}

// The server holds good texts, a CRLF text, a member left out, one malformed key and one missing
// key; each key is taken on its own.
TEST_F(RemoteConfigManagerTest, EachServerTextReplacesItsRecordOnItsOwn) {
    // A value may be a JSON object or a string that itself holds JSON. The cut-off SkinConfig sits
    // inside a string, so the outer document still parses and only that key fails. SpinConfig is
    // the missing key.
    UseSource(R"({
        "ApiInfor": {"IsEnableDebug": false, "UseGDPR": true, "InterstitialInterval": 45},
        "GameRemote": "{\"ShowAdsOnStarCollect\": true, \"SelectLevelTest\": true}",
        "DailyRewardConfig": "{\r\n  \"dailyCoinDay1\": 100,\r\n  \"dailyCoinDay7\": 700\r\n}",
        "SkinConfig": "{\"ListTotalSkin\": [0, 1,",
        "CoinAdsConfig": {"coinAdsAmount": 300},
        "CollectionConfig": {"buySlotCost": 250, "buyCabinetCost": 2000, "futureField": 1}
    })");
    RemoteConfigManager* holder = MakeHolder();
    ASSERT_TRUE(
        StepUntilWorkerDone(test, [] { return RemoteConfigManager::IsGetDataCompleted(); }));

    EXPECT_TRUE(
        test.log().Contains(LogLevel::Info, "Tag Halvek log Fetch completed successfully!"));
    EXPECT_TRUE(
        test.log().Contains(LogLevel::Info, "Remote data loaded and ready (last fetch time"));
    EXPECT_EQ(*holder->GetApiInfor(), (ApiInfor{false, true, 45.0f, 0.0f, 0.0f, false, {}}))
        << "members the text leaves out are those of a fresh record, not the default's";
    // The default has 7, but the server text omits this member, so the replaced record shows a
    // fresh 0.
    EXPECT_EQ(holder->GetGameRemote()->BonusDiamondRewardAds, 0);
    EXPECT_TRUE(holder->GetGameRemote()->ShowAdsOnStarCollect);
    EXPECT_EQ(holder->GetDailyRewardConfig()->dailyCoinDay1, 100);
    EXPECT_EQ(holder->GetDailyRewardConfig()->dailyCoinDay7, 700);
    EXPECT_EQ(holder->GetSkinConfig(), skinDefault) << "a malformed text keeps the live record";
    EXPECT_EQ(holder->GetCoinAdsConfig()->coinAdsAmount, 300) << "keys after it still read";
    EXPECT_EQ(*holder->GetCollectionConfig(), (CollectionConfig{250, 2000}));
    EXPECT_EQ(*holder->GetSpinConfig(), SpinConfig{}) << "no server text: the registered default";
    EXPECT_EQ(apiDefault->InterstitialInterval, 30.0f) << "default copies never change";
    // The received text is logged even when it cannot be used.
    EXPECT_TRUE(
        test.log().Contains(LogLevel::Info, "Remote SkinConfig : {\"ListTotalSkin\": [0, 1,"));
    // A malformed text is not reported as a warning or an error.
    EXPECT_EQ(test.log().Count(LogLevel::Warning) + test.log().Count(LogLevel::Error), 0);
}

// Skin lists of different lengths would misprice the shop's positions: the text is read as
// malformed and the default stays, while the other keys are still taken.
TEST_F(RemoteConfigManagerTest, SkinListsOfDifferentLengthsKeepTheDefault) {
    // This is valid JSON with four ids and four kinds but three costs, so only the length check
    // can reject it.
    UseSource(R"({"SkinConfig": {"ListTotalSkin": [0, 1, 2, 3], "Cost": [0, 500, 1000],
                                 "TypeSkinResource": [0, 0, 1, 1]},
                  "CoinAdsConfig": {"coinAdsAmount": 300}})");
    RemoteConfigManager* holder = MakeHolder();
    ASSERT_TRUE(
        StepUntilWorkerDone(test, [] { return RemoteConfigManager::IsGetDataCompleted(); }));
    EXPECT_EQ(holder->GetSkinConfig(), skinDefault);
    EXPECT_EQ(holder->GetCoinAdsConfig()->coinAdsAmount, 300);
    EXPECT_EQ(GameData::ListTotalSkin(), (GameData::IdList{0, 1, 2}));
}

TEST_F(RemoteConfigManagerTest, ValuesAreReadOncePerRunAndSubscribersAddDefaults) {
    Engine::Cloud::RemoteConfig& config = UseSource(R"({"CoinAdsConfig": {"coinAdsAmount": 300}})");
    DefaultsMap seen;
    const RemoteConfigManager::DefaultsListener addPromotion = [&](DefaultsMap& defaults) {
        // The copy is taken before the extra key is added, so it holds just the holder's own seven
        // defaults.
        seen = defaults;
        defaults["moregameInfor"] = R"({"Moregames":[]})";
    };
    // Subscribing comes before the holder is built, so the listener is in place when the defaults
    // are collected.
    RemoteConfigManager::OnSetDefault += addPromotion;
    RemoteConfigManager* holder = MakeHolder();
    ASSERT_TRUE(
        StepUntilWorkerDone(test, [] { return RemoteConfigManager::IsGetDataCompleted(); }));
    // The event is static and the listener captures locals by reference, so it must be removed
    // before they go out of scope.
    RemoteConfigManager::OnSetDefault -= addPromotion;

    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.at("GameRemote"), Engine::Json::ToJson(*gameDefault));
    // The server document lacks this key, so the value can only come from the subscriber's
    // default.
    EXPECT_EQ(config.GetValue("moregameInfor").stringValue, R"({"Moregames":[]})");

    // The operator changes the server while the game runs: nothing changes until the next start.
    std::ofstream(test.dataFolder() / "server.json", std::ios::binary)
        << R"({"CoinAdsConfig": {"coinAdsAmount": 999}})";
    test.RunFor(5.0);
    EXPECT_EQ(holder->GetCoinAdsConfig()->coinAdsAmount, 300);
}

// Readers on the main thread take records while the worker swaps them: each record seen is the
// default or the server's one whole, and once the flag is seen every record is the server's.
TEST_F(RemoteConfigManagerTest, MainThreadReadersSeeWholeRecordsWhileTheWorkerSwapsThem) {
    constexpr int kSkins = 2000;
    std::string ids, costs, kinds;
    for (int i = 0; i < kSkins; ++i) {
        // No comma precedes the first number: 0, 1, 2 become "0", "0,1", "0,1,2".
        const char* comma = i ? "," : "";
        ids += comma + std::to_string(i);
        costs += comma + std::to_string(i * 10);
        kinds += comma + std::to_string(i % 2);
    }
    UseSource(R"({"GameRemote": {"BonusDiamondRewardAds": 42, "CleanPercent": 0.5},
                  "SkinConfig": {"ListTotalSkin": [)" +
              ids + R"(], "Cost": [)" + costs + R"(], "TypeSkinResource": [)" + kinds + "]}}");

    for (int run = 0; run < 20; ++run) {
        // Later runs are throttled and read the values the first run activated.
        RemoteConfigManager* holder = MakeHolder();
        // Reads are interleaved with frames here, so the loop keeps its own deadline instead of
        // using StepUntilWorkerDone.
        long reads = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!RemoteConfigManager::IsGetDataCompleted()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "run " << run;
            for (int i = 0; i < 200; ++i, ++reads) {
                // One pointer is held for all the checks. It keeps this record alive after a swap,
                // while calling the getter again could return a different one.
                const std::shared_ptr<const SkinConfig> skins = holder->GetSkinConfig();
                const std::size_t size = skins->ListTotalSkin.size();
                ASSERT_EQ(skins->Cost.size(), size);
                ASSERT_EQ(skins->TypeSkinResource.size(), size);
                // The length tells the records apart: 2000 is the server's, where the last id 1999
                // must cost 19990, and anything else must equal the three-skin default.
                if (size == static_cast<std::size_t>(kSkins)) {
                    ASSERT_EQ(skins->Cost[size - 1], skins->ListTotalSkin[size - 1] * 10);
                } else {
                    ASSERT_EQ(*skins, *skinDefault);
                }
                // The records are swapped one by one, so a new skin list beside an old bonus is
                // allowed. Only the two whole values, 7 and 42, may appear.
                const int bonus = holder->GetGameRemote()->BonusDiamondRewardAds;
                ASSERT_TRUE(bonus == 7 || bonus == 42) << bonus;
            }
            test.Step();
        }
        // Zero reads would mean the flag was already set when the new holder was built, and the
        // run would have tested nothing.
        EXPECT_GT(reads, 0);
        EXPECT_EQ(holder->GetSkinConfig()->ListTotalSkin.size(), static_cast<std::size_t>(kSkins));
        EXPECT_EQ(holder->GetGameRemote()->BonusDiamondRewardAds, 42);
        EXPECT_EQ(holder->GetGameRemote()->CleanPercent, 0.5f);
        // The old holder is destroyed and a frame stepped before the next run builds its own,
        // while the world and its service stay.
        Engine::Destroy(holder->gameObject());
        test.Step();
    }
}

TEST(APIExtention, CorrectStringDropsCarriageReturnsAndGivesNothingForNoText) {
    struct Case {
        std::optional<std::string_view> input;
        std::optional<std::string> expected;
    };
    // Emptiness is judged on the input, not the result: "" gives nothing, but "\r" gives an empty
    // text. A carriage return is dropped even without a line feed after it.
    const Case cases[] = {
        {std::nullopt, std::nullopt}, {"", std::nullopt}, {"{\"a\":1}", "{\"a\":1}"},
        {"a\r\nb\r\n", "a\nb\n"},     {"\r", ""},         {"x\ry", "xy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(APIExtention::CorrectString(c.input), c.expected)
            << "input: " << c.input.value_or("<none>");
    }
}

TEST(APIExtention, ShuffleMovesEveryElementOfAListOfTwoOrMore) {
    // A fixed seed makes the 50 rounds per size repeatable.
    Engine::Random::InitState(7);
    for (int size = 0; size <= 8; ++size) {
        for (int round = 0; round < 50; ++round) {
            std::vector<int> list(static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i) {
                // Each element equals its index, so after the shuffle a value equal to its index
                // has not moved. For size 2 the only valid result is 1, 0.
                list[static_cast<std::size_t>(i)] = i;
            }
            APIExtention::Shuffle(list);
            std::vector<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < size; ++i) {
                EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i) << "a permutation";
                // Lists of zero or one element cannot move anything, so for them only the
                // permutation check applies.
                if (size >= 2) {
                    EXPECT_NE(list[static_cast<std::size_t>(i)], i) << "size " << size;
                }
            }
        }
    }
}

}  // namespace
