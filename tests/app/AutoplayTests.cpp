/*
 * Drives the autoplay bot against small hand-built screens and checks what it presses and when.
 * Drive advances the bot and the test world together, and counters attached to the buttons record
 * the presses. Timing is expressed in frames, at about 60 to the second, so each check that
 * nothing has happened yet is followed by more frames in which it must happen.
 */
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/BaseUI.h"
#include "game/ads/AdsFake.h"

using Shinebox::Autoplay;

namespace {

Autoplay::Settings BotSettings(Engine::Testing::TestWorld& world) {
    Autoplay::Settings settings;
    settings.levels = 1;
    settings.seed = 1;
    settings.dataFolder = world.dataFolder();
    settings.deviceId = "test-device-0001";
    // Ten seconds is about 600 frames, so the 2000 frames driven in the popup test are more than
    // enough to reach the limit.
    settings.waitLimit = 10.0;
    return settings;
}

// Runs the bot on the test world until it is done or `frames` ran out.
void Drive(Engine::Testing::TestWorld& world, Autoplay& bot, int frames) {
    // The bot's two calls enclose each world step, and the loop stops early once the bot is done,
    // so a large frame count is only an upper bound.
    for (int i = 0; i < frames && !bot.Finished(); ++i) {
        bot.BeforeFrame(world.world());
        world.Step();
        bot.AfterFrame(world.world());
    }
}

Engine::UI::Button* AddButton(Engine::Transform* parent, const char* name, glm::vec2 at,
                              int* clicks) {
    Engine::UI::Button* button =
        Engine::UI::UiFactory::CreateButton(parent, name, name, {160, 80}, {});
    static_cast<Engine::UI::RectTransform*>(button->transform())->SetAnchoredPosition(at);
    // The lambda keeps the raw pointer, so the counter must outlive the button's last click.
    button->onClick.Add([clicks] { ++*clicks; });
    return button;
}

TEST(Autoplay, PressesThePopupButtonThatGoesOnOnceThePopupHasOpened) {
    Engine::Testing::TestWorld world;
    Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
    Engine::GameObject* popup =
        Engine::UI::UiFactory::CreateElement(canvas->transform(), "RareRelicPopup", {500, 600})
            ->gameObject();
    // The object gets a BaseUI marked as a popup, with no game logic behind it, so the buttons
    // only count clicks and the popup stays open.
    popup->AddComponent<Halvek::UIManager::BaseUI>()->uiType = eUIType::Popup;
    int auction = 0;
    int collect = 0;
    AddButton(popup->transform(), "AuctionButton", {0, -100}, &auction);
    AddButton(popup->transform(), "CollectButton", {0, 100}, &collect);

    Autoplay bot(BotSettings(world));
    Drive(world, bot, 20);
    EXPECT_EQ(collect, 0) << "pressed before the popup had opened";
    // Sixty frames have now run in all, about one second. The count must be exactly 1, so pressing
    // again on a popup that is still there would fail too.
    Drive(world, bot, 40);
    EXPECT_EQ(collect, 1);
    EXPECT_EQ(auction, 0);
    // No level ever starts here: the bot gives up after its wait, and says so.
    Drive(world, bot, 2000);
    ASSERT_TRUE(bot.Finished());
    // Finish returns 1 for a run with failures, and the first failure has to name the level that
    // never started.
    EXPECT_EQ(bot.Finish({}), 1);
    ASSERT_FALSE(bot.failures().empty());
    EXPECT_NE(bot.failures()[0].find("no level started"), std::string::npos) << bot.failures()[0];
}

TEST(Autoplay, WaitsOutASimulatedAdsCountdownAndClosesIt) {
    Engine::Testing::TestWorld world;
    AdsFake* ad = nullptr;
    Engine::GameObject* panel = nullptr;
    int clicks = 0;
    {
        // Wired as the ad's template is, before it wakes.
        Engine::World::BuildScope scope(world.world());
        Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
        panel = Engine::UI::UiFactory::CreateElement(canvas->transform(), "FullAds", {540, 960})
                    ->gameObject();
        Engine::UI::Button* close = AddButton(panel->transform(), "Close", {200, 400}, &clicks);
        ad = panel->AddComponent<AdsFake>();
        // The button reference is set inside the build scope, so it is in place when the ad
        // component wakes.
        ad->closeButton = Engine::Ref<Engine::UI::Button>(close);
    }
    world.Step();
    bool closed = false;
    ad->Init("Interstitial", AdsCallback([&closed](bool shown) { closed = shown; }), 2);
    // The ad stops game time, so neither its countdown nor the bot's waiting can depend on scaled
    // time.
    ASSERT_EQ(Engine::Time::timeScale(), 0.0f);

    Autoplay bot(BotSettings(world));
    Drive(world, bot, 100);  // 1.7 s: the close button is not shown yet
    EXPECT_FALSE(closed);
    // This makes 140 frames, about 2.3 seconds, which is past the two-second countdown.
    Drive(world, bot, 40);
    EXPECT_TRUE(closed);
    // The counter sits on the same button, so a count of 1 shows that the ad was closed by a press
    // and not by itself.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
