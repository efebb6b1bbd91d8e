/*
 * Builds small UI trees, steps the test world and checks where layout groups, size fitters, safe
 * areas and mesh effects put things. The layout tests set component fields first and then step,
 * since rects are compared only after a step has applied the layout. Children of a group are
 * measured from its top-left corner, while safe-area tests compare world rects in screen pixels.
 * The shadow test needs no step, as it asks the image for its mesh directly.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/LayoutElement.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

// Left/top offsets of a child from its parent's top-left corner, and its size.
struct Placement {
    float left, top, width, height;
};

// World y grows upwards, so the top offset is the parent's top edge minus the child's. Both rects
// are in world units, so a canvas scale would show in the results.
Placement PlacementOf(GameObject* child) {
    const Rect parent = RT(child->parentObject())->worldRect();
    const Rect r = RT(child)->worldRect();
    return {r.x - parent.x, parent.yMax() - r.yMax(), r.width, r.height};
}

void ExpectPlacement(GameObject* child, Placement expected) {
    // Names the child in a failure, as the checks below are shared by every caller.
    SCOPED_TRACE(child->name());
    const Placement p = PlacementOf(child);
    EXPECT_NEAR(p.left, expected.left, 1e-3f);
    EXPECT_NEAR(p.top, expected.top, 1e-3f);
    EXPECT_NEAR(p.width, expected.width, 1e-3f);
    EXPECT_NEAR(p.height, expected.height, 1e-3f);
}

class LayoutTest : public UiTest {
protected:
    // The base fixture is constructed first, so its canvas exists when this initialiser runs.
    GameObject* group = Element("Group", canvas, {0, 0}, {300, 100});
    GameObject* Item(const std::string& name, glm::vec2 size) {
        return Element(name, group, {0, 0}, size);
    }
};

TEST_F(LayoutTest, HorizontalRowSharesSpaceByFlexibility) {
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->padding = {10, 10, 5, 5};
    row->spacing = 10;
    row->childForceExpandHeight = true;
    GameObject* a = Item("A", {40, 20});
    GameObject* b = Item("B", {60, 20});
    b->AddComponent<LayoutElement>()->flexibleWidthValue = 1;
    // An inactive child must take neither width nor spacing: counting its 500 would leave B
    // nothing to grow into.
    GameObject* hidden = Item("Hidden", {500, 20});
    hidden->SetActive(false);
    GameObject* c = Item("C", {30, 20});
    c->AddComponent<LayoutElement>()->ignoreLayout = true;
    test.Step();
    // 280 inside the padding, less 10 spacing: A keeps 40, B takes the remaining 230.
    ExpectPlacement(a, {10, 5, 40, 90});
    ExpectPlacement(b, {60, 5, 230, 90});
    // C opted out of the layout, so it stays where it was created.
    EXPECT_EQ(RT(c)->anchoredPosition(), glm::vec2(0, 0));
    // Read after the step, the sum counts B at its stretched 230, not at the 60 it was created
    // with.
    EXPECT_FLOAT_EQ(row->preferredWidth(), 10 + 40 + 10 + 230 + 10);
}

TEST_F(LayoutTest, VerticalColumnAlignsWhatItDoesNotStretch) {
    auto* column = group->AddComponent<VerticalLayoutGroup>();
    RT(group)->SetSizeDelta({200, 300});
    column->spacing = 5;
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childAlignment = TextAnchor::MiddleCenter;
    GameObject* a = Item("A", {100, 50});
    GameObject* b = Item("B", {60, 30});
    test.Step();
    // 85 tall in 300: 107.5 above, each centred across.
    ExpectPlacement(a, {50, 107.5f, 100, 50});
    // 162.5 is 107.5 plus A's 50 and the spacing of 5; 70 is half of the 140 left over across.
    ExpectPlacement(b, {70, 162.5f, 60, 30});
    EXPECT_FLOAT_EQ(column->preferredHeight(), 85);
}

TEST_F(LayoutTest, GridFillsRowsAndTheFitterSizesItsContent) {
    RT(group)->SetAnchors({0.5f, 1}, {0.5f, 1});
    RT(group)->SetPivot({0.5f, 1});
    // The height starts at 0, so the height checked below can only come from the fitter.
    RT(group)->SetSizeDelta({330, 0});
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 120};
    grid->spacing = {10, 20};
    grid->padding = {5, 5, 8, 8};
    auto* fitter = group->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<GameObject*> items;
    for (int i = 0; i < 7; ++i) {
        items.push_back(Item("Cell" + std::to_string(i), {10, 10}));
    }
    test.Step();
    EXPECT_EQ(grid->GridSize(7), glm::ivec2(3, 3));  // 320 wide inside: three 100s and two gaps
    ExpectPlacement(items[0], {5, 8, 100, 120});
    // Columns repeat every 110 and rows every 140: 5 + 2 * 110 = 225 here, and 8 + 140 = 148 for
    // the next row.
    ExpectPlacement(items[2], {225, 8, 100, 120});
    ExpectPlacement(items[3], {5, 148, 100, 120});
    ExpectPlacement(items[6], {5, 288, 100, 120});
    EXPECT_FLOAT_EQ(RT(group)->rect().height, 8 + 3 * 120 + 2 * 20 + 8);

    // Plain field writes on a grid already laid out; the next step has to pick them up.
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    test.Step();
    // Filling starts at the right of the two columns in use, not at the group's right edge: 5 +
    // 110 = 115. Seven cells in two columns need four rows.
    ExpectPlacement(items[0], {115, 8, 100, 120});
    ExpectPlacement(items[1], {5, 8, 100, 120});
    EXPECT_FLOAT_EQ(RT(group)->rect().height, 8 + 4 * 120 + 3 * 20 + 8);
}

TEST_F(LayoutTest, FitterWrapsItsText) {
    RT(group)->SetSizeDelta({200, 10});
    auto* text = group->AddComponent<Text>();
    text->SetText("short");
    auto* fitter = group->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    fitter->verticalFit = FitMode::PreferredSize;
    test.Step();
    EXPECT_NEAR(RT(group)->rect().width, text->preferredWidth(), 1e-3f);
    // The bounds admit a single line: if one is over 30 tall, two would be over 60.
    EXPECT_GT(RT(group)->rect().height, 30);
    EXPECT_LT(RT(group)->rect().height, 60);
}

TEST_F(LayoutTest, SafeAreaFollowsTheInsets) {
    Screen::SetSize(1080, 2340);
    canvas->AddComponent<CanvasScaler>();  // scale 2 at 540 wide
    GameObject* safe = Element("Safe", canvas, {0, 0}, {0, 0});
    safe->AddComponent<SafeArea>();
    // The order is top, bottom, left, right, as the edges below show: y starts at 60, ends 90
    // short of the top, and x ends at 1080 - 20. Insets are screen pixels, so the canvas scale of
    // 2 does not multiply them.
    Screen::SetSafeAreaInsets(90, 60, 0, 20);
    test.Step();
    const Rect r = RT(safe)->worldRect();
    EXPECT_NEAR(r.x, 0, 1e-2f);
    EXPECT_NEAR(r.y, 60, 1e-2f);
    EXPECT_NEAR(r.xMax(), 1060, 1e-2f);
    EXPECT_NEAR(r.yMax(), 2340 - 90, 1e-2f);
    // Clearing the insets must give the full height back, so the area cannot merely shrink once.
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
    test.Step();
    EXPECT_NEAR(RT(safe)->worldRect().height, 2340, 1e-2f);
}

TEST_F(LayoutTest, ABottomStripStandsOnTheSafeAreaKeepingItsHeight) {
    Screen::SetSize(1080, 2340);
    canvas->AddComponent<CanvasScaler>();  // scale 2 at 540 wide
    GameObject* strip = Element("Banner", canvas, {0, 0}, {0, 90});
    RT(strip)->SetAnchors({0, 0}, {1, 0});
    RT(strip)->SetPivot({0.5f, 0});
    // With anchors spread across the width, a width delta of 0 means as wide as the parent; the
    // height stays an absolute 90 units, which is 180 pixels at scale 2.
    RT(strip)->SetSizeDelta({0, 90});
    strip->AddComponent<SafeArea>()->fit = SafeArea::Fit::BottomEdge;
    Screen::SetSafeAreaInsets(90, 60, 0, 20);
    test.Step();
    Rect r = RT(strip)->worldRect();
    // The strip moves up by the bottom inset instead of losing height to it, and the right inset
    // still narrows it.
    EXPECT_NEAR(r.y, 60, 1e-2f);
    EXPECT_NEAR(r.height, 180, 1e-2f);
    EXPECT_NEAR(r.x, 0, 1e-2f);
    EXPECT_NEAR(r.xMax(), 1060, 1e-2f);
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
    test.Step();
    r = RT(strip)->worldRect();
    EXPECT_NEAR(r.y, 0, 1e-2f);
    EXPECT_NEAR(r.height, 180, 1e-2f);
}

TEST_F(LayoutTest, ShadowAndOutlineDrawCopiesBeneath) {
    Image* image = Box("Icon", canvas, {0, 0}, {10, 10});
    image->SetColor({1, 1, 1, 0.5f});
    auto* shadow = image->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({3, -3});
    const UiMesh& mesh = image->GetMesh(1.0f);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // The copy's triangles come first, so the image draws over it.
    EXPECT_GE(mesh.indices[0], 4u);
    // Vertices and indices run in opposite orders: the image keeps vertices 0 to 3 and the copy
    // gets 4 to 7, but the copy's six indices precede the image's.
    EXPECT_LT(mesh.indices[6], 4u);
    EXPECT_EQ(mesh.vertices[4].position, mesh.vertices[0].position + glm::vec2(3, -3));
    // The copy has half of the image's own 0.5 alpha, so a faded image fades its shadow too.
    EXPECT_FLOAT_EQ(mesh.vertices[4].color.a, 0.25f);
    shadow->SetEnabled(false);
    EXPECT_EQ(image->GetMesh(1.0f).vertices.size(), 4u);
    image->gameObject()->AddComponent<Outline>();
    // Four copies and the image make five quads: 5 * 4 vertices and 5 * 6 indices. The disabled
    // shadow adds none.
    EXPECT_EQ(image->GetMesh(1.0f).vertices.size(), 20u);
    EXPECT_EQ(image->GetMesh(1.0f).indices.size(), 30u);
}

}  // namespace
