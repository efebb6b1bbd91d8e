/*
 * Runs the game's service layer without a window and checks what reaches its outer edges: default
 * records, the settings file, the analytics log and the simulated advert panel. The first two
 * tests only read data. The other two build a TestWorld, register the content, load a scene and
 * then step time, since the services come up with the scene. They read process-wide state such as
 * API, RemoteConfigManager and the time scale, so the order of setup calls matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/ads/AdsContent.h"
#include "content/config/Catalogues.h"
#include "content/remote/RemoteDefaults.h"
#include "content/scenes/ConsentAnswer.h"
#include "engine/Cloud/CloudApp.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Text.h"
#include "game/ads/API.h"
#include "game/ads/HalvekSettings.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/home/HomeManager.h"

namespace {

using Halvek::RemoteService::RemoteConfigManager;

TEST(RemoteDefaults, SkinOfferMatchesTheCataloguesAndAmountsAreSensible) {
    const Content::RemoteDefaults& defaults = Content::DefaultRemoteRecords();
    const auto& skins = *defaults.skinConfig;
    ASSERT_FALSE(skins.ListTotalSkin.empty());
    // Cost and TypeSkinResource are parallel to the skin list and the loop reads Cost by the same
    // index, so the lengths are settled first.
    ASSERT_EQ(skins.Cost.size(), skins.ListTotalSkin.size());
    ASSERT_EQ(skins.TypeSkinResource.size(), skins.ListTotalSkin.size());
    const auto guns = Content::GunSkinCatalogue();
    for (std::size_t i = 0; i < skins.ListTotalSkin.size(); ++i) {
        // An offered id that the gun catalogue does not know would give a null record here.
        EXPECT_NE(guns->GetSkinResourceInfo(skins.ListTotalSkin[i]), nullptr)
            << "skin id " << skins.ListTotalSkin[i];
        EXPECT_GE(skins.Cost[i], 0);
    }
    EXPECT_GT(defaults.apiInfor->InterstitialInterval, 0.0f);
    EXPECT_GT(defaults.apiInfor->DirectInterstitialInterval, 0.0f);
    EXPECT_GT(defaults.coinAdsConfig->coinAdsAmount, 0);
    EXPECT_GT(defaults.collectionConfig->buySlotCost, 0);
    EXPECT_GT(defaults.collectionConfig->buyCabinetCost, defaults.collectionConfig->buySlotCost);
}

TEST(AdsContent, SettingsComeFromTheSettingsFile) {
    // Parses the file in the source tree separately, so the loader is compared with the file
    // itself and not with its own output. A missing file makes the parse throw, which fails the
    // test.
    std::ifstream in(std::string(SHINEBOX_SOURCE_DIR) + "/content/ads/HalvekSettings.json");
    const nlohmann::json file = nlohmann::json::parse(in);
    const auto settings = Content::LoadHalvekSettings();
    EXPECT_EQ(settings->buildVersion, file.at("buildVersion"));
    EXPECT_EQ(static_cast<int>(settings->mediationType), file.at("mediationType"));
    EXPECT_EQ(settings->directInterstitialIDs.size(), 4u);
    // Has to stop the test when the list is empty, because the next line reads its first element.
    ASSERT_FALSE(settings->directAppOpenIDs.empty());
    EXPECT_FALSE(settings->directAppOpenIDs[0].adsIds.empty());
    EXPECT_FALSE(settings->mediationASdkKey.empty());
}

// A headless start of the game's first scene: the services read the remote data, and the
// analytics file holds the events the run caused.
TEST(GameServices, AHeadlessStartReadsTheRemoteDataAndWritesTheEventsItCauses) {
    Engine::Testing::TestWorld test;
    HomeManager::openGame = false;  // a new run of the game
    // Set before the scene loads, so that the services find the dependency available when they
    // start. The std::nullopt near the end removes the override again.
    Engine::Cloud::CloudApp::SetDependencyStatusForTests(
        Engine::Cloud::DependencyStatus::Available);
    Content::RegisterContent();
    test.world().LoadScene(Content::StartSceneName());
    // The splash does not go on to GamePlay until the consent panel is answered, so the wait below
    // depends on this.
    ASSERT_TRUE(ContentTesting::AnswerConsent(test));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The flag is process-wide: a holder of this run must exist too.
    while (!RemoteConfigManager::IsInstanceValid() || !RemoteConfigManager::IsGetDataCompleted()) {
        // The limit is real time, not game time: the loop steps frames until the data arrives, and
        // after ten seconds it fails instead of spinning forever.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        test.Step();
    }
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    // Compares the records by value, not the pointers.
    EXPECT_EQ(*remote->GetSkinConfig(), *Content::DefaultRemoteRecords().skinConfig);
    ASSERT_TRUE(API::IsInstanceValid());
    EXPECT_EQ(API::Instance()->GetHalvekSettings()->buildVersion,
              Content::LoadHalvekSettings()->buildVersion);
    test.RunFor(1.1);
    EXPECT_TRUE(API::IsBannerShowing) << "the simulated banner, a second after start";

    auto* tracking = Halvek::Analytics::TrackingManager::Instance();
    // Losing and regaining focus produces the app_ignore and app_back entries; the level call
    // after it produces the last two. The expected list is ordered, so these calls cannot be
    // swapped.
    test.world().SetFocus(false);
    test.world().SetFocus(true);
    tracking->TrackLevelFirstPlay(1, Halvek::Analytics::AnalyticID::GameModeName::none);
    Engine::Cloud::CloudApp::SetDependencyStatusForTests(std::nullopt);

    std::vector<std::string> names;
    std::ifstream in(test.dataFolder() / "analytics" / "events.jsonl");
    // The log holds one JSON object per line. If the file is missing the loop does not run, and
    // the empty list fails the comparison.
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // Joins name and screen, with an empty screen when the event has none: "app_back/spl"
        // against "game_start/".
        names.push_back(event.at("name").get<std::string>() + "/" +
                        event.at("params").value("screen", ""));
    }
    // The level screen opens with the scene and starts the first level; the analytics service
    // came up with the splash, so its parameterless "Lv_Start_1" is kept too.
    EXPECT_EQ(names, (std::vector<std::string>{"level_start/", "Lv_Start_1/", "game_start/",
                                               "app_open/", "app_ignore/spl", "app_back/spl",
                                               "level_start/", "Lv_Start_1/"}));
}

// The simulated interstitial on the desktop: a panel above every screen, its countdown in large
// type, and a close button that appears after six real seconds and answers the request.
TEST(GameServices, TheSimulatedInterstitialIsAPanelClosedByItsButton) {
    Engine::Testing::TestWorld test;
    Content::RegisterContent();
    // GamePlay loaded first builds the run's services, the ads facade among them.
    test.world().LoadScene("GamePlay");
    test.Step();
    // Collects each answer instead of keeping a flag, so a callback that ran twice would show up
    // as two entries.
    std::vector<bool> answers;
    API::Instance()->ShowFull([&](bool shown) { answers.push_back(shown); },
                              Halvek::Analytics::AnalyticID::LocationTracking::victory_popup);
    // Long enough for the panel to open, but short of the first full second, so the countdown
    // still reads 6.
    test.RunFor(0.2);
    auto* time = Engine::Testing::FindByPath("RunServices/Ads/API/AdsCanvas/FullScreenAdsFake/Time")
                     ->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(time->text(), "6");
    EXPECT_EQ(time->fontSize(), 150);
    EXPECT_EQ(Engine::Testing::FindByPath("RunServices/Ads/API/AdsCanvas/FullScreenAdsFake/Title")
                  ->GetComponent<Engine::UI::Text>()
                  ->text(),
              "Interstitial Ads");
    EXPECT_FALSE(
        Engine::Testing::FindByPath("RunServices/Ads/API/AdsCanvas/FullScreenAdsFake/Close")
            ->activeSelf());
    // The game is frozen behind the panel, so the countdown has to run on unscaled time to move at
    // all.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    // Together with the 0.2 seconds above this makes 6.2, just past the six-second countdown.
    test.RunFor(6.0);
    EXPECT_EQ(time->text(), "SUCCESSFULLY");
    EXPECT_EQ(time->fontSize(), 50);
    Engine::Testing::Click(test, "RunServices/Ads/API/AdsCanvas/FullScreenAdsFake/Close");
    // Exactly one answer, and only after the click: the end of the countdown does not close the
    // panel by itself.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Engine::Testing::FindByPath("RunServices/Ads/API/AdsCanvas/FullScreenAdsFake")
                     ->activeSelf());
    // Closing must restore the time scale, or the game would stay frozen after the advert.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
