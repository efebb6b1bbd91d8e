#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "engine/Core/GameObject.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/core/EventDispatcher.h"

namespace {

using Engine::UI::RectTransform;
using Halvek::EventDispatcher;
using Halvek::EventID;

struct Panel {
    CanvasDetechBanner* banner = nullptr;
    RectTransform* rect = nullptr;
};

Panel MakePanel(Engine::Testing::TestWorld& test, bool useForAnchor, bool keepPosition) {
    Engine::World::BuildScope scope(test.world());
    RectTransform* rect = Engine::UI::UiFactory::CreateElement(nullptr, "Panel", {540, 960});
    Engine::GameObject* object = rect->gameObject();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    auto* banner = object->AddComponent<CanvasDetechBanner>();
    banner->top = 20.0f;
    banner->bottom = 90.0f;
    banner->anchorPosBanner = {0.0f, 90.0f};
    banner->anchorPosNormal = {0.0f, 0.0f};
    banner->useForAnchor = useForAnchor;
    banner->keepPosition = keepPosition;
    return {banner, rect};
}

void PostBanner(bool shown) {
    EventDispatcher::PostEvent(EventID::BannerShowing, nullptr, shown);
}

struct BannerTest : ::testing::Test {
    BannerTest() { CanvasDetechBanner::isShowBanner = false; }
    ~BannerTest() override {
        CanvasDetechBanner::isShowBanner = false;
        EventDispatcher::ClearAllListener();
    }
    Engine::Testing::TestWorld test;
};

TEST_F(BannerTest, AnAnchoredPanelJumpsBetweenItsTwoPositions) {
    Panel panel = MakePanel(test, /*useForAnchor=*/true, false);
    test.Step();
    PostBanner(true);
    EXPECT_EQ(panel.rect->anchoredPosition(), glm::vec2(0.0f, 90.0f));
    EXPECT_TRUE(CanvasDetechBanner::isShowBanner);
    PostBanner(false);
    EXPECT_EQ(panel.rect->anchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_FALSE(CanvasDetechBanner::isShowBanner);
}

// A shrunk panel gives up the banner's height at the bottom and `top` at the top, and keeps that
// space once the banner goes (with or without the delayed restore).
TEST_F(BannerTest, AShrunkPanelKeepsTheBannerSpaceAfterItHides) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keepPosition" : "at once");
        Panel panel = MakePanel(test, false, keep);
        test.Step();
        PostBanner(true);
        EXPECT_EQ(panel.rect->offsetMin(), glm::vec2(0.0f, 90.0f));
        EXPECT_EQ(panel.rect->offsetMax(), glm::vec2(0.0f, -20.0f));
        PostBanner(false);
        test.RunFor(1.0);
        EXPECT_EQ(panel.rect->offsetMin(), glm::vec2(0.0f, 90.0f));
        EXPECT_EQ(panel.rect->offsetMax(), glm::vec2(0.0f, -20.0f));
        Engine::Destroy(panel.banner->gameObject());
        test.Step();
    }
}

// The banner stands on the safe area, so a panel on a screen with a bottom inset (a phone's home
// bar) gives up the inset too; a panel whose parent already stands on the safe area does not.
TEST_F(BannerTest, AShrunkPanelAlsoGivesUpTheBottomInsetItsParentReachesInto) {
    Engine::Screen::SetSize(540, 960);
    Engine::Screen::SetSafeAreaInsets(0, 40, 0, 0);
    for (float parentBottom : {0.0f, 40.0f}) {
        SCOPED_TRACE(parentBottom);
        Panel panel = MakePanel(test, false, false);
        RectTransform* parent = nullptr;
        {
            Engine::World::BuildScope scope(test.world());
            parent =
                Engine::UI::UiFactory::CreateElement(nullptr, "Screen", {540, 960 - parentBottom});
            parent->SetPivot({0.0f, 0.0f});
            parent->SetAnchoredPosition({0.0f, parentBottom});
            panel.rect->SetParent(parent, false);
        }
        test.Step();
        PostBanner(true);
        EXPECT_NEAR(panel.rect->offsetMin().y, 90.0f + (40.0f - parentBottom), 1e-3f);
        PostBanner(false);
        Engine::Destroy(parent->gameObject());
        test.Step();
    }
    Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

// A panel that opens while a banner is up moves at once; an inactive panel stops listening.
TEST_F(BannerTest, APanelOpenedWhileABannerIsUpMovesAtOnceAndAHiddenOneIgnoresIt) {
    Panel first = MakePanel(test, true, false);
    test.Step();
    PostBanner(true);
    first.banner->gameObject()->SetActive(false);
    Panel panel = MakePanel(test, true, false);
    test.Step();
    EXPECT_EQ(panel.rect->anchoredPosition(), glm::vec2(0.0f, 90.0f));
    panel.banner->gameObject()->SetActive(false);
    PostBanner(false);
    EXPECT_EQ(panel.rect->anchoredPosition(), glm::vec2(0.0f, 90.0f));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::BannerShowing), 0u);
}

// With the simulated ads, the facade's banner moves the panels clear and back.
TEST(CanvasDetechBannerFacade, TheFacadesBannerMovesThePanels) {
    CanvasDetechBanner::isShowBanner = false;
    AdsTest::AdsFixture ads;
    Panel panel = MakePanel(ads.test, true, false);
    ads.Start();
    ads.test.RunFor(1.25, 0.25);  // the facade shows its banner 1 s after start
    EXPECT_TRUE(API::IsBannerShowing);
    EXPECT_EQ(panel.rect->anchoredPosition(), glm::vec2(0.0f, 90.0f));
    // A panel that opens while the banner is up is placed clear of it at once.
    Panel later = MakePanel(ads.test, true, false);
    ads.test.Step();
    EXPECT_EQ(later.rect->anchoredPosition(), glm::vec2(0.0f, 90.0f));
    ads.api()->HideBanner();
    EXPECT_EQ(panel.rect->anchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_FALSE(CanvasDetechBanner::isShowBanner);
}

}  // namespace
