/*
 * Runs the cross-promotion manager, its full-screen panel and the victory strip against a local
 * file host. Each test puts pictures on Files, describes games with GameAt and builds a
 * PromotionWorld, which starts a manager on that list. Downloads finish in real time, so the tests
 * wait with Until before they read the manager's lists, the panel, the sent analytics events or
 * the opened links. Pictures that are corrupt or were never put on the host stand for failed
 * downloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PromotionTestSupport.h"
#include "engine/Core/Random.h"
#include "engine/Core/Time.h"
#include "engine/Testing/UiInput.h"

namespace {

using PromotionTest::Files;
using PromotionTest::GameAt;
using PromotionTest::PromotionWorld;

// Keeps the order of the games, which the shuffle checks depend on.
std::vector<std::string> Names(const std::vector<MoregameInfor>& games) {
    std::vector<std::string> names;
    for (const auto& game : games) {
        names.push_back(game.GameName);
    }
    return names;
}

// The installed game is dropped, the Feature game is featured, the eligible games are shuffled,
// an icon that does not decode is skipped; the first manager on the device shows no promotion,
// the next one shows it once its picture has downloaded, and only once.
TEST(MoregameManager, FiltersFeaturesShufflesAndPromotesFromTheSecondRunOnce) {
    Files files;
    files.Put("/a.png", PromotionTest::Png(16, 16));
    files.Put("/b.png", PromotionTest::CorruptPng());
    files.Put("/full.png", PromotionTest::Png(64, 36));
    // Game a has a good icon but a promotion picture that is not on the host; game b is the
    // reverse, with a corrupt icon and a good picture. This shows that a failed icon does not stop
    // a game from being featured.
    std::vector<MoregameInfor> list = {GameAt(files, "a", "/a.png", "/missing.png"),
                                       GameAt(files, "b", "/b.png", "/full.png"),
                                       GameAt(files, "installed", "/a.png")};
    list[1].Feature = true;
    Engine::Packages::SetInstalledForQa({"com.example.installed"});

    PromotionWorld world(list);
    ASSERT_TRUE(world.manager->openFirstTime);
    ASSERT_TRUE(world.Until([&] { return world.manager->featureImage != nullptr; }));
    EXPECT_TRUE(MoregameManager::IsMoregameLoaded);
    // With two games the shuffle has one possible result, the swap, so the order can be checked
    // without setting a seed.
    EXPECT_EQ(Names(world.manager->_moregameCanUse), (std::vector<std::string>{"b", "a"}))
        << "installed dropped, the two others swapped";
    ASSERT_TRUE(world.manager->featureItem);
    EXPECT_EQ(world.manager->featureItem->GameName, "b");
    ASSERT_TRUE(world.Until([&] { return files.Requests("/b.png") == 1; }));
    // The condition is never true, so this waits out the whole time limit. The checks below are
    // about things that must not happen, and they would pass too early without the wait.
    world.Until([] { return false; });  // let the icon downloads end
    EXPECT_EQ(world.manager->MoregameLoaded.count("com.example.a"), 1u);
    EXPECT_EQ(world.manager->MoregameLoaded.count("com.example.b"), 0u) << "corrupt: skipped";
    EXPECT_EQ(world.Panel(), nullptr) << "never on the first run";
    EXPECT_FALSE(world.manager->FullMoregameShowed);

    // The step lets the first manager go before the next is made. The second finds openFirstTime
    // false because the first run is remembered beyond the manager that made it.
    Engine::Destroy(world.manager->gameObject());
    world.ads.test.Step();
    world.Make(list);
    EXPECT_FALSE(world.manager->openFirstTime);
    ASSERT_TRUE(world.Until([&] { return world.Panel() != nullptr; }));
    EXPECT_TRUE(world.manager->FullMoregameShowed);
    EXPECT_EQ(world.Sent("Moregame_Impression"), 1);
    // The promotion has already been shown by this manager, so a further unforced request must not
    // send a second impression.
    world.manager->ShowMoregameFull([](bool) {}, false);
    world.ads.test.Step();
    EXPECT_EQ(world.Sent("Moregame_Impression"), 1) << "once per manager";
}

// Which game is featured: a Feature game first, else the first with a landscape picture.
TEST(MoregameManager, FeaturedGameAndTheAllInstalledRule) {
    Files files;
    std::vector<MoregameInfor> list = {GameAt(files, "plain", "/i.png"),
                                       GameAt(files, "wide", "/i.png", "/full.png"),
                                       GameAt(files, "other", "/i.png", "/full2.png")};
    Engine::Packages::SetInstalledForQa(
        {"com.example.plain", "com.example.wide", "com.example.other"});
    PromotionWorld world(list);
    ASSERT_TRUE(world.Until([] { return MoregameManager::IsMoregameLoaded; }));
    // Dropping installed games would leave nothing here, so the filter gives way and all three
    // stay.
    EXPECT_EQ(world.manager->_moregameCanUse.size(), 3u) << "all installed: all promoted";
    ASSERT_TRUE(world.manager->featureItem);
    // The game plain has no landscape picture, so wide is the first in the list that qualifies. A
    // shuffle of three can put other ahead of wide, so the expected answer follows the list as
    // given.
    EXPECT_EQ(world.manager->featureItem->GameName, "wide");
}

// Sattolo's shuffle: no game keeps its place, for any count and seed.
TEST(MoregameManager, TheShuffleMovesEveryGame) {
    Files files;
    // Counting starts at 2 because a single game has nowhere to move.
    for (int count = 2; count <= 6; ++count) {
        for (std::uint32_t seed : {1u, 7u, 99u}) {
            SCOPED_TRACE(std::to_string(count) + " games, seed " + std::to_string(seed));
            std::vector<MoregameInfor> list;
            for (int i = 0; i < count; ++i) {
                list.push_back(GameAt(files, "g" + std::to_string(i), "/none.png"));
            }
            PromotionWorld world(list);
            // The seed is set after the world is built and right before the load, so nothing in
            // the setup can draw from the sequence under test.
            Engine::Random::InitState(seed);
            world.manager->LoadMoregame();
            const auto shuffled = Names(world.manager->_moregameCanUse);
            ASSERT_EQ(shuffled.size(), list.size());
            for (int i = 0; i < count; ++i) {
                // Each position is compared with the same position in the original list. An
                // ordinary shuffle could leave a game in place and would fail for some seeds.
                EXPECT_NE(shuffled[static_cast<std::size_t>(i)],
                          list[static_cast<std::size_t>(i)].GameName);
            }
        }
    }
}

// Without its picture there is no promotion; a forced request answers false.
TEST(MoregameManager, APromotionPictureThatFailsShowsNothing) {
    Files files;
    files.Put("/full.png", PromotionTest::CorruptPng());
    PromotionWorld world({GameAt(files, "a", "/i.png", "/full.png")});
    // With the first-run rule out of the way, the corrupt picture is the only thing left that can
    // hold back the promotion.
    world.manager->openFirstTime = false;
    ASSERT_TRUE(world.Until([&] { return files.Requests("/full.png") == 1; }));
    world.Until([] { return false; });
    EXPECT_EQ(world.manager->featureImage, nullptr);
    EXPECT_EQ(world.Panel(), nullptr);
    std::vector<bool> answers;
    world.manager->ShowMoregameFull([&](bool shown) { answers.push_back(shown); }, true);
    // The answer arrives within the call: no frame runs between the request and this check.
    EXPECT_EQ(answers, std::vector<bool>{false});
    world.ads.test.log().Clear();  // the failed download's warning
}

// The panel: the close button appears after 3 s of real time (also with the game frozen); the
// download button opens the attribution link when there is one, else the store page.
TEST(MoreGameFullManager, ClosesAfterThreeSecondsAndOpensTheGamesLink) {
    Files files;
    files.Put("/full.png", PromotionTest::Png(36, 64));
    MoregameInfor game = GameAt(files, "a", "/i.png", "/full.png");
    game.Portrait = true;
    game.FullPortraitLink = files.Url("/full.png");
    game.AttributionLink = "https://track.example/click?g=a";
    // The world gets a copy of the game, so clearing the link in the local one further down does
    // not change what the panel shows.
    PromotionWorld world({game});
    world.manager->openFirstTime = false;
    ASSERT_TRUE(world.Until([&] { return world.Panel() != nullptr; }));
    MoreGameFullManager* panel = world.Panel();
    EXPECT_TRUE(panel->portraitShown());
    EXPECT_TRUE(panel->portraitContent->activeSelf());
    EXPECT_FALSE(panel->landscapeContent->activeSelf());
    // With game time stopped, only unscaled time can bring up the button. It is still hidden at
    // 2.9 s and visible at 3.1 s, on either side of the 3 s limit.
    Engine::Time::SetTimeScale(0.0f);
    world.ads.test.RunFor(2.9, 0.1);
    EXPECT_FALSE(panel->closeBtn->gameObject()->activeSelf());
    world.ads.test.RunFor(0.2, 0.1);
    EXPECT_TRUE(panel->closeBtn->gameObject()->activeSelf());
    Engine::Time::SetTimeScale(1.0f);

    panel->Download();
    std::vector<std::string> opened = Engine::Web::openedUrls();
    EXPECT_EQ(opened, std::vector<std::string>{"https://track.example/click?g=a"});
    EXPECT_EQ(world.Sent("Moregame_Click"), 1);
    game.AttributionLink.clear();
    // Without an attribution link the address falls back to the store page. The function is
    // static, so the local game can be passed directly.
    EXPECT_EQ(MoregameManager::GameLinkOf(game), "market://details?id=com.example.a");

    bool answered = false;
    panel->moreGameCallBack = [&](bool shown) { answered = shown; };
    // Close reports true to the callback. The panel is gone after the next step, so the pointer
    // must not be used from then on.
    panel->Close();
    world.ads.test.Step();
    EXPECT_TRUE(answered);
    EXPECT_EQ(world.Panel(), nullptr);
}

// The victory strip lists the eligible games whose icons arrived, each reported once; a tap
// opens the game. With the remote switch off it hides itself.
TEST(MoregameScrollController, SlotsForTheIconsThatArrivedOnly) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        Files files;
        files.Put("/a.png", PromotionTest::Png(16, 16));
        files.Put("/b.png", PromotionTest::CorruptPng());
        files.Put("/c.png", PromotionTest::Png(16, 16));
        PromotionWorld world({GameAt(files, "a", "/a.png"), GameAt(files, "b", "/b.png"),
                              GameAt(files, "c", "/c.png"), GameAt(files, "d", "/none.png")},
                             on);
        // The icons are loaded with the switch off as well; only the strip reacts to it. Of the
        // four games, a and c have usable icons.
        ASSERT_TRUE(world.Until([&] { return world.manager->MoregameLoaded.size() == 2; }));
        // Waits until the two failing icons have been requested as well, so that their missing
        // slots are not just a matter of timing.
        world.Until([&] { return files.Requests("/b.png") + files.Requests("/none.png") == 2; });

        MoregameScrollController* strip = nullptr;
        {
            Engine::World::BuildScope scope(world.ads.test.world());
            Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Victory");
            Engine::UI::ScrollRect* scroll = Engine::UI::UiFactory::CreateScrollView(
                canvas->transform(), "MoreGames", {500, 120}, {});
            strip = scroll->gameObject()->AddComponent<MoregameScrollController>();
            // The references are filled before the next step, so the strip has them by the time
            // its first frame builds the slots.
            strip->scrollRect = scroll;
            strip->contentRect = scroll->content();
            strip->moreGameSlotPrefab = PromotionTest::SlotTemplate();
        }
        world.ads.test.Step();
        if (!on) {
            EXPECT_FALSE(strip->gameObject()->activeSelf());
            EXPECT_TRUE(strip->listMoregameScrollSlotControl.empty());
            // The failed icons leave warnings, and this branch skips the clearing at the end of
            // the loop, so it does its own.
            world.ads.test.log().Clear();
            continue;
        }
        std::vector<std::string> shown;
        for (const auto& slot : strip->listMoregameScrollSlotControl) {
            shown.push_back(slot->info.GameName);
            EXPECT_NE(slot->iconImage->texture(), nullptr);
        }
        // The manager shuffles the games, so the names are sorted before they are compared.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(world.Sent("Moregame_Icon_Impr"), 2);
        strip->listMoregameScrollSlotControl.front()->OnClick();
        EXPECT_EQ(world.Sent("Moregame_Icon_Click"), 1);
        ASSERT_EQ(Engine::Web::openedUrls().size(), 1u);
        // After the shuffle the front slot may be a or c, so only the common start of the link is
        // checked.
        EXPECT_EQ(Engine::Web::openedUrls()[0].rfind("market://details?id=com.example.", 0), 0u);
        world.ads.test.log().Clear();
    }
}

}  // namespace
