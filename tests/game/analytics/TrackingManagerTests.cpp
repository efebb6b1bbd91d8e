/*
 * Checks what TrackingManager sends, under which names and in which order, and how ScreenAnalytics
 * turns screens, buttons and toggles into such reports. The fixture starts a real manager and lets
 * the cloud check end. A test that calls Record then reads events from the recorders, while one
 * that does not finds them in the file read by WrittenEvents. The predefined level events bypass
 * the sinks and reach that file either way, and the log shared by both is what shows their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/Cloud/CloudApp.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "engine/UI/UiFactory.h"
#include "game/analytics/ScreenAnalytics.h"
#include "game/analytics/TrackingManager.h"

namespace {

using namespace Halvek::Analytics;
using namespace Halvek::Analytics::AnalyticID;
using AnalyticsTest::RecordingSink;
using Params = TrackingParams;

class TrackingManagerTest : public ::testing::Test {
protected:
    TrackingManagerTest() {
        // Forced before the frame below, in which the check ends. As the outcome is Available, the
        // real sink then takes events with and without parameters.
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(
            Engine::Cloud::DependencyStatus::Available);
        tracking = Engine::GameObject::Create("TrackingManager")->AddComponent<TrackingManager>();
        test.Step();  // Start: InitTracking, and the cloud check ends
    }
    ~TrackingManagerTest() override {
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(std::nullopt);
    }

    // Replaces the real sink with recorders on both channels.
    void Record() {
        // Must follow the constructor's frame, in which InitTracking sets up the sinks. Replacing
        // both lists keeps sink events out of the file and makes limited events visible, which
        // otherwise have no sink to go to.
        tracking->Analytics = {main};
        tracking->LimitedAnalytics = {limited};
    }

    // The sink calls and predefined events logged since the last Clear, in order.
    std::vector<std::string> Sequence() {
        // Calling rfind with position 0 tests for a prefix. The recorders log "sink <channel>
        // <name>" and the predefined events log their own tag, so one log gives the order across
        // both channels and the service; other lines are skipped.
        std::vector<std::string> sequence;
        for (const Engine::LogLine& line : test.log().Lines()) {
            if (line.text.rfind("sink ", 0) == 0 ||
                line.text.rfind("Tag Halvek log level_", 0) == 0) {
                sequence.push_back(line.text);
            }
        }
        return sequence;
    }

    // Declared first, so the world exists before the constructor creates the manager in it.
    Engine::Testing::TestWorld test;
    TrackingManager* tracking = nullptr;
    std::shared_ptr<RecordingSink> main = std::make_shared<RecordingSink>("main");
    std::shared_ptr<RecordingSink> limited = std::make_shared<RecordingSink>("limited");
};

TEST_F(TrackingManagerTest, InitTrackingLeavesOneCloudSinkAndNoLimitedSink) {
    EXPECT_TRUE(tracking->IsInited);
    ASSERT_EQ(tracking->Analytics.size(), 1u);
    EXPECT_TRUE(tracking->Analytics[0]->InitSuccess()) << "the cloud check has ended";
    EXPECT_TRUE(tracking->LimitedAnalytics.empty());
    tracking->TrackLimitedEvent("lv_start");  // accepted and discarded
}

TEST_F(TrackingManagerTest, SpacesGoFromNamesWithoutParametersOnly) {
    Record();
    // The same name goes in with and without parameters: alone it becomes "LvStart3", keeping its
    // capitals, and with a pair it stays "Lv Start 3".
    tracking->TrackEvent("Lv Start 3");
    tracking->TrackEvent("Lv Start 3", Params{{"a", 1}});
    tracking->TrackLimitedEvent("lv start");
    ASSERT_EQ(main->received.size(), 2u);
    EXPECT_EQ(main->received[0].name, "LvStart3");
    EXPECT_EQ(main->received[1].name, "Lv Start 3");
    EXPECT_EQ(limited->received.at(0).name, "lvstart");
}

// Each member sends the limited event, then the predefined level event, then the main event.
TEST_F(TrackingManagerTest, LevelEventFamilyNamesAndOrder) {
    struct Case {
        // The tracked methods share one signature, so a pointer to member lets a single loop run
        // the whole table.
        void (TrackingManager::*track)(int, GameModeName);
        int value;
        GameModeName mode;
        std::vector<std::string> expected;
    };
    // A mode is added to both event names and, as level_mode, to the predefined event; none adds
    // nothing. Only the main name carries the level. Level 5 in StarTwo gives lv_start_StarTwo on
    // the limited channel and Lv_Start_StarTwo_5 on the main one, while level 9 with none gives
    // lv_com and Lv_Com_9.
    const Case cases[] = {
        {&TrackingManager::TrackLevelFirstPlay,
         5,
         GameModeName::StarTwo,
         {"sink limited lv_start_StarTwo", "Tag Halvek log level_start level=5 level_mode=StarTwo",
          "sink main Lv_Start_StarTwo_5"}},
        {&TrackingManager::TrackLevelFirstVictory,
         9,
         GameModeName::none,
         {"sink limited lv_com", "Tag Halvek log level_end level=9 success=True",
          "sink main Lv_Com_9"}},
        {&TrackingManager::TrackLevelFirstLose,
         3,
         GameModeName::StarOne,
         {"sink limited lv_lose_StarOne",
          "Tag Halvek log level_end level=3 level_mode=StarOne success=False",
          "sink main Lv_Lose_StarOne_3"}},
        {&TrackingManager::TrackLevelFirstSkip,
         4,
         GameModeName::none,
         {"sink limited lv_skip", "Tag Halvek log level_end level=4 success=True",
          "sink main Lv_Skip_4"}},
        {&TrackingManager::TrackLevelFirstReplay,
         2,
         GameModeName::none,
         {"sink limited lv_replay", "Tag Halvek log level_end level=2 success=False",
          "sink main Lv_Replay_2"}},
        {&TrackingManager::TrackAuctionStart,
         3,
         GameModeName::StarThree,
         {"sink limited lv_start_StarThree",
          "Tag Halvek log level_start level=3 level_mode=StarThree",
          "sink main Lv_Start_StarThree_3"}},
        {&TrackingManager::TrackAuctionComplete,
         12,
         GameModeName::none,
         {"sink limited auction_com", "Tag Halvek log level_start level=12",
          "sink main Auction_Com_12"}},
    };
    Record();
    for (const Case& c : cases) {
        // Without this, the sequence would also hold the calls of the rows before.
        test.log().Clear();
        std::invoke(c.track, tracking, c.value, c.mode);
        EXPECT_EQ(Sequence(), c.expected);
    }
    // The predefined events went straight to the service, whatever the sinks are.
    const std::vector<nlohmann::json> written = AnalyticsTest::WrittenEvents(test.dataFolder());
    // With the recorders in place, only the predefined events reach the file: one line per row in
    // table order, which makes written[3] the skip row.
    ASSERT_EQ(written.size(), std::size(cases));
    EXPECT_EQ(written[0]["name"], "level_start");
    // Level numbers are written as text, so 5 is compared with "5".
    EXPECT_EQ(written[0]["params"], (nlohmann::json{{"level", "5"}, {"level_mode", "StarTwo"}}));
    EXPECT_EQ(written[3]["params"], (nlohmann::json{{"level", "4"}, {"success", "True"}}));
}

TEST_F(TrackingManagerTest, EventsPutTheirFixedPairsFirstAndTheCallersAfter) {
    Record();
    const Params extra{{"source", "test"}};
    // A mode other than none is appended to the event name, so this call becomes
    // game_end_StarThree while the next stays game_start.
    tracking->TrackGamePlay(
        GamePlayEvent::game_end, 8, GameModeName::StarThree,
        {{"location", LocationTracking::gameplay}, {"state", GamePlayState::victory}});
    tracking->TrackGamePlay(GamePlayEvent::game_start, 1, GameModeName::none);
    tracking->TrackGameEconomy("Coin", 300, GameEconomyState::earn, LocationTracking::victory_popup,
                               extra);
    tracking->TrackGameSkin("Knife", 2, GameSkinState::unlock, LocationTracking::skin_popup);
    tracking->TrackGameSkill("Boost", GameSkinState::trying, LocationTracking::gameplay);
    tracking->TrackAds(AdsType::rewarded, MonetizationState::show_success,
                       LocationTracking::x2_reward_victory, extra);
    tracking->TrackUserBehavior(UseBehaviourState::app_quit, LocationTracking::main_menu);
    tracking->TrackButtonGameScreen(ScreenID::victory, ButtonID::x3_reward_ads);

    const std::vector<AnalyticsTest::Received>& got = main->received;
    // Ends the test if an event is missing, since the checks below index up to 7.
    ASSERT_EQ(got.size(), 8u);
    // Compares the whole list, so a missing, extra or misplaced pair fails. Integers are expected
    // as text, such as the amount 300 as "300".
    const auto expect = [&](std::size_t i, const char* name, const Params& params) {
        EXPECT_EQ(got[i].name, name);
        EXPECT_EQ(got[i].parameters, params) << name;
    };
    expect(0, "game_end_StarThree",
           {{"level", "8"},
            {"location", LocationTracking::gameplay},
            {"state", GamePlayState::victory}});
    expect(1, "game_start", {{"level", "1"}});
    expect(2, "game_economy",
           {{"currency", "Coin"},
            {"value", "300"},
            {"state", GameEconomyState::earn},
            {"location", LocationTracking::victory_popup},
            {"source", "test"}});
    expect(3, "game_skin",
           {{"type", "Knife"},
            {"id", "2"},
            {"state", GameSkinState::unlock},
            {"location", LocationTracking::skin_popup}});
    expect(4, "game_skill",
           {{"type", "Boost"},
            {"state", GameSkinState::trying},
            {"location", LocationTracking::gameplay}});
    expect(5, "ads",
           {{"type", AdsType::rewarded},
            {"state", MonetizationState::show_success},
            {"location", LocationTracking::x2_reward_victory},
            {"source", "test"}});
    expect(6, "user_behaviour",
           {{"state", UseBehaviourState::app_quit}, {"location", LocationTracking::main_menu}});
    expect(7, "game_screen", {{"screen", ScreenID::victory}, {"button", ButtonID::x3_reward_ads}});
    // Reporting a button also leaves its screen in currentScreen; a focus event outside an ad's
    // window names that last screen.
    EXPECT_EQ(tracking->currentScreen, "victory");
}

// The real sink writes what the features send, enumeration values by name.
TEST_F(TrackingManagerTest, TheCloudSinkWritesEventsWithTheirParameters) {
    // Record is not called here, so these events pass through the real sink to the file.
    tracking->TrackGamePlay(
        GamePlayEvent::game_end, 8, GameModeName::StarThree,
        {{"location", LocationTracking::gameplay}, {"state", GamePlayState::victory}});
    tracking->TrackEvent("Inter_Impression");
    const std::vector<nlohmann::json> written = AnalyticsTest::WrittenEvents(test.dataFolder());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["name"], "game_end_StarThree");
    // By default nlohmann::json keeps object keys sorted by name, so the dumped text is stable but
    // says nothing about the order in which the pairs were sent.
    EXPECT_EQ(written[0]["params"].dump(),
              R"({"level":"8","location":"gameplay","state":"victory"})");
    EXPECT_EQ(written[1]["name"], "Inter_Impression");
}

// The focus events put a focus change within 2 s of real time after an ad start down to the ad.
TEST_F(TrackingManagerTest, FocusChangesNameTheAdForTwoSecondsOfRealTime) {
    Record();
    // The first pair of a focus event holds the screen, or the ad that takes its place.
    const auto screenOfLast = [&] { return main->received.back().parameters.at(0).second.Text(); };
    Engine::Time::SetTimeScale(0.0f);  // a full-screen ad freezes the game; the window runs on
    tracking->ShowAdsEvent(3);
    // Counted from the ad start, focus goes at 1.0 s, returns at 1.9 s and goes again at 2.1 s, so
    // the first two changes name the ad and the third does not. The calls alternate between false
    // and true so that each is a real change.
    test.RunFor(1.0, 0.1);
    test.world().SetFocus(false);
    EXPECT_EQ(main->received.back().name, "app_ignore");
    EXPECT_EQ(screenOfLast(), "reward");
    test.RunFor(0.9, 0.1);
    test.world().SetFocus(true);
    EXPECT_EQ(screenOfLast(), "reward") << "1.9 s after the ad started";
    test.RunFor(0.2, 0.1);
    test.world().SetFocus(false);
    EXPECT_EQ(screenOfLast(), "spl") << "after 2 s: the last screen, spl when none was reported";

    // Gives the manager a last screen, so an expired window now yields home instead of spl. This
    // call records an event of its own, so screenOfLast is read only after the next focus change.
    tracking->TrackButtonGameScreen(ScreenID::home, ButtonID::play);
    tracking->ShowAdsEvent(2);
    test.RunFor(1.5, 0.1);
    // Focus returns 2.1 s after the first start and 0.6 s after this one. The end of the first
    // window at 2 s has already removed the ad's name, so the event says home although the second
    // window is still young.
    tracking->ShowAdsEvent(1);  // a second window starts; the first one still ends at 2 s
    test.RunFor(0.6, 0.1);
    test.world().SetFocus(true);
    EXPECT_EQ(main->received.back().name, "app_back");
    EXPECT_EQ(screenOfLast(), "home");
    tracking->CloseAdsEvent();  // starts a window without naming an ad
    test.world().SetFocus(false);
    EXPECT_EQ(screenOfLast(), "home");
    // The fixture's destructor does not reset the scale, so the test does it to keep later tests
    // from starting with frozen game time.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(TrackingManagerTest, ScreenModeReportsOpenAndCloseOfItsScreen) {
    Record();
    Engine::GameObject* popup = Engine::GameObject::Create("CollectionPopup");
    // The object is inactive while the component is added, so trackingType and screenID are set
    // before it is first activated. Activating it then reports open, and deactivating it reports
    // close.
    popup->SetActive(false);
    auto* screen = popup->AddComponent<ScreenAnalytics>();
    screen->trackingType = TrackingType::Screen;
    screen->screenID = ScreenID::collection;
    popup->SetActive(true);
    popup->SetActive(false);
    ASSERT_EQ(main->received.size(), 2u);
    EXPECT_EQ(main->received[0].parameters,
              (Params{{"screen", ScreenID::collection}, {"button", ButtonID::open}}));
    EXPECT_EQ(main->received[1].parameters,
              (Params{{"screen", ScreenID::collection}, {"button", ButtonID::close}}));
    EXPECT_EQ(tracking->currentScreen, "collection") << "a close is remembered too";
}

// Button mode reports every click of the object's button and every change of its toggle.
TEST_F(TrackingManagerTest, ButtonModeReportsClicksAndToggleChanges) {
    Record();
    Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
    const Engine::UI::UiStyle style;
    Engine::UI::Button* sell =
        Engine::UI::UiFactory::CreateButton(canvas->transform(), "Sell", "Sell", {200, 80}, style);
    // The button is moved up and the toggle down, 400 apart with heights of 80, so a click on one
    // cannot land on the other.
    sell->GetComponent<Engine::UI::RectTransform>()->SetAnchoredPosition({0, 200});
    auto* sellTracking = sell->gameObject()->AddComponent<ScreenAnalytics>();
    // The trackingType field is left unset for both controls, so the test relies on Button mode
    // being the default.
    sellTracking->screenID = ScreenID::auction;
    sellTracking->buttonID = ButtonID::sell;
    Engine::UI::Toggle* sound =
        Engine::UI::UiFactory::CreateToggle(canvas->transform(), "Sound", "", {80, 80}, style);
    sound->GetComponent<Engine::UI::RectTransform>()->SetAnchoredPosition({0, -200});
    auto* soundTracking = sound->gameObject()->AddComponent<ScreenAnalytics>();
    soundTracking->screenID = ScreenID::setting;
    soundTracking->buttonID = ButtonID::sound;
    // The ids are set before this frame, which lets the new components start before the first
    // click.
    test.Step();

    Engine::Testing::Click(test, "Canvas/Sell");
    Engine::Testing::Click(test, "Canvas/Sound");
    // This click turns the toggle back. Both toggle events carry the same pair, so the count of 3
    // is what shows that neither change was dropped.
    Engine::Testing::Click(test, "Canvas/Sound");
    ASSERT_EQ(main->received.size(), 3u);
    EXPECT_EQ(main->received[0].parameters,
              (Params{{"screen", ScreenID::auction}, {"button", ButtonID::sell}}));
    EXPECT_EQ(main->received[2].parameters,
              (Params{{"screen", ScreenID::setting}, {"button", ButtonID::sound}}))
        << "on and off both count";
}

// Spot checks of the numbering: the lists are the wire vocabulary.
TEST(AnalyticID, ValuesAreNumberedInTheirListOrderAndNamedAsWritten) {
    EXPECT_EQ(ToString(LocationTracking::BreakPopup), "BreakPopup");
    // Numbers follow the position in the list, so a name inserted earlier would push BreakPopup
    // from 57 to 58 and change what the later numbers mean.
    EXPECT_EQ(static_cast<int>(LocationTracking::BreakPopup), 57);
    EXPECT_EQ(static_cast<int>(LocationTracking::splash), 45);
    EXPECT_EQ(static_cast<int>(ScreenID::NewRoomUnlock), 37);
    EXPECT_EQ(ToString(ScreenID::selectmode), "selectmode");
    EXPECT_EQ(static_cast<int>(ButtonID::select_room), 60);
    EXPECT_EQ(static_cast<int>(MonetizationState::show_request), 12);
    EXPECT_EQ(ToString(AdsType::app_open), "app_open");
    // The value 9 has no name in GameModeName, and ToString then returns the digits instead of
    // failing.
    EXPECT_EQ(ToString(static_cast<GameModeName>(9)), "9");
}

}  // namespace
