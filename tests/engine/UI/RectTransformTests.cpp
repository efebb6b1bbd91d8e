/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a rect, a
 * local position and world corners, and how its setters work back from a wanted placement to those
 * values. The tests hang children under a 200x100 parent centred on its pivot. None of them steps
 * the world, so each result has to be right as soon as it is read after a change, also when it was
 * the parent that changed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "UiTestSupport.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class RectTransformTest : public ::testing::Test {
protected:
    // Declared before the parent because members are initialised in this order: the world must
    // exist when the lambda below creates an object.
    Testing::TestWorld test;
    // A 200x100 parent with its pivot in the middle: its rect is (-100, -50)..(100, 50).
    GameObject* parent = [] {
        GameObject* p = GameObject::Create<RectTransform>("Parent");
        RT(p)->SetSizeDelta({200, 100});
        return p;
    }();
};

struct LayoutCase {
    const char* name;
    // The rect's size is the anchor box plus sizeDelta. The local position is the point the pivot
    // picks inside the anchor box, plus anchoredPosition.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;             // expected, in the element's space
    glm::vec2 localPoint;  // expected local position
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveRectAndPosition) {
    // Take the last case: the anchors span the whole parent, so the size stays 200x100. Pivot (1,
    // 0) picks the parent's corner (100, -50), and adding (3, 4) gives (103, -46). Seen from that
    // pivot the rect runs from -200 to 0 in x and from 0 to 100 in y.
    const LayoutCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {50, 40},
         {-25, -20, 50, 40},
         {10, 20}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -10},
         {-90, -45, 180, 90},
         {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 20}, {0, -20, 30, 20}, {-95, 45}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {40, 40},
         {-40, 0, 40, 40},
         {90, -40}},
        {"horizontal band",
         {0, .5f},
         {1, .5f},
         {.5f, .5f},
         {0, -10},
         {-40, 30},
         {-80, -15, 160, 30},
         {0, -10}},
        {"anchor box with bottom-left pivot",
         {.25f, .25f},
         {.75f, .75f},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0, 100, 50},
         {-50, -25}},
        {"stretched, pivot off centre",
         {0, 0},
         {1, 1},
         {1, 0},
         {3, 4},
         {0, 0},
         {-200, 0, 200, 100},
         {103, -46}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new child for each case, destroyed at the end of the loop, so no value carries over
        // from the case before.
        GameObject* child = GameObject::Create<RectTransform>("Child", parent->transform());
        RectTransform* rt = RT(child);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->rect(), c.rect);
        ExpectVec(glm::vec2(rt->localPosition()), c.localPoint);
        // The offsets are the rect's corners relative to the anchor corners.
        const Rect pr = rt->parentRect();
        // For "stretched with margins" the lower anchor corner is (-100, -50) and the rect's
        // corner is (-90, -45), which makes offsetMin (10, 5).
        const glm::vec2 anchorLo = pr.min() + pr.size() * c.anchorMin;
        const glm::vec2 anchorHi = pr.min() + pr.size() * c.anchorMax;
        ExpectVec(rt->offsetMin(), c.localPoint + c.rect.min() - anchorLo);
        ExpectVec(rt->offsetMax(), c.localPoint + c.rect.max() - anchorHi);
        test.world().DestroyImmediate(child);
    }
}

TEST_F(RectTransformTest, OffsetAndEdgeSettersPlaceTheEdges) {
    RectTransform* rt = RT(GameObject::Create<RectTransform>("Child", parent->transform()));
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-30, -15});
    // Edges in the parent's space: left -90, bottom -45, right 70, top 35.
    const auto corners = rt->GetWorldCorners();
    ExpectVec(glm::vec2(corners[0]), {-90, -45});
    ExpectVec(glm::vec2(corners[2]), {70, 35});

    // Each call places one axis and leaves the other alone. The bottom edge ends at 50 - 10 - 30 =
    // 10 and the left edge at 100 - 20 - 60 = 20.
    rt->SetInsetAndSizeFromParentEdge(Edge::Top, 10, 30);
    rt->SetInsetAndSizeFromParentEdge(Edge::Right, 20, 60);
    const auto placed = rt->GetWorldCorners();
    ExpectVec(glm::vec2(placed[2]), {80, 40});  // top-right: 20 in from the right, 10 from the top
    ExpectVec(glm::vec2(placed[0]), {20, 10});

    // The margins go left, bottom, right, top: -100 + 1, -50 + 2, 100 - 3 and 50 - 4.
    rt->Stretch(1, 2, 3, 4);
    ExpectRect(rt->worldRect(), Rect::MinMax({-99, -48}, {97, 46}));
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 150);
    EXPECT_FLOAT_EQ(rt->rect().width, 150);
    // The anchors still span the parent's 200, so a width of 150 is stored as 150 - 200 = -50.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -50);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRect) {
    RectTransform* band = RT(GameObject::Create<RectTransform>("Band", parent->transform()));
    band->Stretch(10, 10, 10, 10);
    RectTransform* corner =
        RT(GameObject::Create<RectTransform>("Corner", band->gameObject()->transform()));
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({20, 20});

    // Resized only after both children are laid out: their rects must come from the parent's
    // present size, not from the one they were made under.
    RT(parent)->SetSizeDelta({400, 300});
    ExpectRect(band->rect(), {-190, -140, 380, 280});
    // The corner stays in the band's top-right corner, 10 in from the parent's.
    ExpectVec(glm::vec2(corner->GetWorldCorners()[2]), {190, 140});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rt = RT(GameObject::Create<RectTransform>("Child", parent->transform()));
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({10, 10});
    // The anchor is the parent's corner (-100, -50), so local (-50, 0) lies (50, 50) away from it.
    // Depth has no part in the layout and is kept as given.
    rt->SetLocalPosition({-50, 0, 7});
    ExpectVec(rt->anchoredPosition(), {50, 50});
    EXPECT_FLOAT_EQ(rt->localPosition().z, 7);
    RT(parent)->SetLocalPosition({1000, 0, 0});
    // With the parent at x = 1000 this is local (0, 25), again measured from (-100, -50): (100,
    // 75).
    rt->SetPosition({1000, 25, 0});
    ExpectVec(rt->anchoredPosition(), {100, 75});
}

TEST_F(RectTransformTest, ReparentingKeepsTheLayoutValues) {
    GameObject* other = GameObject::Create<RectTransform>("Other");
    RT(other)->SetSizeDelta({50, 50});
    RT(other)->SetLocalPosition({300, 300, 0});
    RectTransform* rt = RT(GameObject::Create<RectTransform>("Child", parent->transform()));
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-5, -5});
    // The anchored position wins over the place in the world. The new parent's top-right corner is
    // (25, 25) in its own space, so the child lands at (20, 20).
    rt->SetParent(other->transform(), true);
    ExpectVec(rt->anchoredPosition(), {-5, -5});
    ExpectVec(glm::vec2(rt->localPosition()), {20, 20});
}

TEST_F(RectTransformTest, WorldCornersAndHitTestsFollowScaleAndRotation) {
    RT(parent)->SetLocalScale({2, 2, 1});
    RT(parent)->SetLocalEulerAngles({0, 0, 90});
    RectTransform* rt = RT(GameObject::Create<RectTransform>("Child", parent->transform()));
    rt->SetAnchoredPosition({10, 0});
    rt->SetSizeDelta({20, 10});
    // Local (0..20, -5..5) around x = 10 → turned a quarter counter-clockwise and doubled.
    const auto corners = rt->GetWorldCorners();
    // Local (x, y) becomes (-2y, 2x) under this turn and scale.
    ExpectVec(glm::vec2(corners[0]), {10, 0});    // local (0, -5)
    ExpectVec(glm::vec2(corners[2]), {-10, 40});  // local (20, 5)
    // Maps back to local (10, 0), the child's middle. The next point maps to (10, -10), below the
    // lower edge at -5.
    EXPECT_TRUE(rt->ContainsWorldPoint({0, 20}));
    EXPECT_FALSE(rt->ContainsWorldPoint({20, 20}));
    // The upright box around the turned corners; corner 0 is no longer its minimum.
    ExpectRect(rt->worldRect(), Rect::MinMax({-10, 0}, {10, 40}));
}

}  // namespace
