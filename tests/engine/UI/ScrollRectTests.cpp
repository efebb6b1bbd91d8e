/*
 * Checks scrolling by simulated pointer drags: how content follows, stops or springs back at its
 * ends, glides on after release, and snaps to pages when a ScrollPager is added. The fixture puts
 * content of a chosen size into a 200x200 masked viewport, and the tests compare the content's
 * anchored position with the distance dragged. Drags and glides take place over world steps, so
 * each test runs enough time before it reads a result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Input.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/RectMask.h"
#include "engine/UI/ScrollPager.h"
#include "engine/UI/ScrollRect.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

// Lies over the middle of the viewport; the drags start here.
constexpr glm::vec2 kCentre{270, 480};

// A 200x200 viewport in the middle of the screen holding content of `contentSize`, anchored to
// the viewport's top-left corner.
class ScrollTest : public UiTest {
protected:
    void Build(glm::vec2 contentSize) {
        GameObject* view = Box("List", canvas, {0, 0}, {200, 200})->gameObject();
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        content = RT(Element("Content", view, {0, 0}, contentSize));
        // Anchored and pivoted at the top left, the content rests at (0, 0) when scrolled to its
        // start. Scrolling down raises y and scrolling right lowers x.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        scroll->SetContent(content);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentAndClampedStopsAtTheEnds) {
    Build({200, 1000});
    scroll->SetHorizontal(false);
    scroll->SetMovementType(MovementType::Clamped);
    scroll->SetInertia(false);
    Testing::Drag(test, kCentre, kCentre + glm::vec2(30, 100), 5);
    // The drag begins on the first move (20 px, past the 10 px threshold) and follows from
    // there; the sideways part is ignored.
    EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 100 - 20));
    // The content can travel 1000 - 200 = 800. The normalized value is 1 at the top and 0 at the
    // bottom, so 80 units down gives 0.9.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 80.0f / 800, 1e-5f);
    Testing::Drag(test, kCentre, kCentre + glm::vec2(0, -500), 5);
    EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 0));
    Testing::Drag(test, kCentre, kCentre + glm::vec2(0, 2000), 5);
    EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 800));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, ElasticEdgesStretchLessThanTheDragAndSpringBack) {
    Build({200, 1000});
    scroll->SetInertia(false);
    // The pointer stays down after this drag, so the stretch can be read before the release. Of
    // the five moves of 22 px the first only starts the drag, which leaves 88 px of pull.
    Testing::Drag(test, kCentre, kCentre + glm::vec2(0, -110), 5, 0, false);
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, -10);
    EXPECT_GT(stretched, -100);
    Input::PointerUp(0, kCentre + glm::vec2(0, -110));
    test.Step(6);  // 0.1 s
    const float halfway = content->anchoredPosition().y;
    EXPECT_GT(halfway, stretched);
    EXPECT_LT(halfway, 0);
    test.RunFor(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
}

TEST_F(ScrollTest, InertiaGlidesOnAndDies) {
    // Leaves 4800 units of travel for the glide.
    Build({200, 5000});
    scroll->SetHorizontal(false);
    Testing::Drag(test, kCentre, kCentre + glm::vec2(0, 90), 3, 0, false);  // 1800 px/s
    Input::PointerUp(0, kCentre + glm::vec2(0, 90));
    test.Step();
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 500);
    test.Step(30);
    const float later = content->anchoredPosition().y;
    EXPECT_GT(later, released + 100);
    test.RunFor(5.0);
    // Compared exactly: the speed has to end at zero, not at a small leftover, or the content
    // would creep on in the steps below.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
    const float rest = content->anchoredPosition().y;
    test.Step(10);
    EXPECT_EQ(content->anchoredPosition().y, rest);
    // A press stops a glide at once.
    scroll->SetVelocity({0, 1000});
    Input::PointerDown(0, kCentre);
    test.Step();
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
    Input::PointerUp(0, kCentre);
    test.Step();
}

class PagerTest : public ScrollTest {
protected:
    void SetUp() override {
        Build({800, 200});
        scroll->SetVertical(false);
        // Four pages of 200 fill the 800 wide content. Page i rests at x = -200 * i, and the full
        // travel is 600.
        for (int i = 0; i < 4; ++i) {
            Box("Page" + std::to_string(i), content->gameObject(), {0, 0}, {200, 200});
        }
        pager = scroll->gameObject()->AddComponent<ScrollPager>();
        // Keeps every call in order, repeats included, so the tests can tell a page that settled
        // again from one that never reported.
        pager->pageSettled += [this](int page) { settled.push_back(page); };
    }
    ScrollPager* pager = nullptr;
    std::vector<int> settled;
};

TEST_F(PagerTest, FlickGoesOnePageAndSettlesAfterTheGlide) {
    EXPECT_EQ(pager->pageCount(), 4);
    // Only 40 px count after the threshold, so the nearest page is still 0. It is the speed that
    // turns the page.
    Testing::Drag(test, kCentre, kCentre + glm::vec2(-60, 0), 3);  // fast, under half a page
    ASSERT_TRUE(pager->isGliding());
    test.RunFor(0.25);  // the glide takes 0.3 s
    EXPECT_TRUE(settled.empty());
    test.RunFor(0.1);
    EXPECT_EQ(settled, std::vector<int>{1});
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f / 3, 1e-5f);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    // It stays there: no inertia or spring left over.
    test.Step(30);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
}

TEST_F(PagerTest, SlowDragsGoToTheNearestPage) {
    // At about 1 px a step this is no flick. 60 px is under half of 200, so it returns to page 0
    // and still reports the settling.
    Testing::Drag(test, kCentre, kCentre + glm::vec2(-70, 0), 60);  // 60 px past the threshold
    test.RunFor(0.5);
    EXPECT_EQ(settled, std::vector<int>{0});
    Testing::Drag(test, kCentre, kCentre + glm::vec2(-130, 0), 60);  // 120 px: past half
    test.RunFor(0.5);
    EXPECT_EQ(settled, (std::vector<int>{0, 1}));
    // Flicking back from page 1 toward the start, and past the start, stops at page 0.
    Testing::Drag(test, kCentre, kCentre + glm::vec2(60, 0), 3);
    test.RunFor(0.5);
    Testing::Drag(test, kCentre, kCentre + glm::vec2(60, 0), 3);
    test.RunFor(0.5);
    EXPECT_EQ(settled, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(PagerTest, GoToPageJumpsOrGlides) {
    // Without a glide the page settles within the call; no step is needed.
    pager->GoToPage(3, false);
    EXPECT_EQ(settled, std::vector<int>{3});
    EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-3f);
    pager->GoToPage(9);  // clamped to the last page... which it is on
    // Longer than the 0.3 s glide, so the second 3 is reported before the next call starts another
    // glide.
    test.RunFor(0.35);
    pager->GoToPage(1);
    // 0.05 s into the glide, the content must be on its way, neither at page 3 nor at page 1.
    test.Step(3);
    EXPECT_LT(content->anchoredPosition().x, -200);
    EXPECT_GT(content->anchoredPosition().x, -600);
    test.RunFor(0.35);
    EXPECT_EQ(settled, (std::vector<int>{3, 3, 1}));
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
}

}  // namespace
