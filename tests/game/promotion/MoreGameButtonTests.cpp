/*
 * Checks that the three-slot button fills itself from a downloaded list and that a tap opens the
 * store app. Strip serves the list from a local file host, points the button at it and wires up
 * three UI buttons; Until then steps the world until the download has been handled. Opened
 * addresses are recorded globally, so they are cleared before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "PromotionTestSupport.h"
#include "game/promotion/MoreGameButton.h"

namespace {

struct Strip {
    explicit Strip(const std::string& list) {
        files.Put("/list.json", list);
        Engine::Web::ClearOpenedUrls();
        Engine::World::BuildScope scope(test.world());
        button = Engine::GameObject::Create("MoreGameButton")->AddComponent<MoreGameButton>();
        button->listAddress = files.Url("/list.json");
        for (int i = 0; i < 3; ++i) {
            Engine::UI::UiStyle style;
            buttons[i] = Engine::UI::UiFactory::CreateButton(nullptr, "Slot", "", {10, 10}, style);
            button->buttons[static_cast<std::size_t>(i)] = buttons[i];
        }
    }
    // The download runs in real time while the game runs in steps, so each round steps 0.02 s and
    // sleeps 1 ms, for at most 3 s. The condition is tested once more at the end, so success in
    // the last round still counts.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < end) {
            test.Step(1, 0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    Engine::Testing::TestWorld test;
    PromotionTest::Files files;
    MoreGameButton* button = nullptr;
    Engine::UI::Button* buttons[3] = {};
};

TEST(MoreGameButton, FillsTheFeaturedGameAndTwoPickedOnesThatOpenTheStoreApp) {
    Strip strip(R"({"featured":{"bundleID":"com.example.top","name":"Top"},)"
                R"("moreGames":[{"bundleID":"com.example.one","name":"One"}]})");
    ASSERT_TRUE(strip.Until([&] { return strip.button->filled(); }));
    EXPECT_EQ(strip.button->slots()[0].name, "Top");
    EXPECT_EQ(strip.button->slots()[1].name, "One");
    // Slot 0 takes the featured game and the other two are picked from moreGames. With a single
    // game there, both picks must be that one.
    EXPECT_EQ(strip.button->slots()[2].name, "One") << "the same game may be picked twice";
    strip.buttons[0]->onClick.Invoke();
    EXPECT_EQ(Engine::Web::openedUrls(),
              std::vector<std::string>{"market://details?id=com.example.top"});
}

TEST(MoreGameButton, AHostileListLeavesTheSlotsEmpty) {
    // The featured id contains characters a package id may not have. Without a valid featured game
    // the whole list is refused, so no slot gets a link and a tap opens nothing.
    Strip strip(R"({"featured":{"bundleID":"com.x; reboot","name":"Top"},"moreGames":[]})");
    ASSERT_TRUE(strip.Until([&] {
        return strip.test.log().Contains(Engine::LogLevel::Warning, "the list is not usable");
    }));
    EXPECT_FALSE(strip.button->filled());
    strip.buttons[0]->onClick.Invoke();
    EXPECT_TRUE(Engine::Web::openedUrls().empty());
    // The warning was expected, so it is removed from the log before the test world goes away.
    strip.test.log().Clear();
}

}  // namespace
