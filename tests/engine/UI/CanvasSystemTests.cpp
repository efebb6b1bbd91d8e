/*
 * Builds small canvas hierarchies, steps a test world and inspects the draw lists that come out:
 * vertices, batches, clip rectangles, draw order and the queue handed to rendering. Elements are
 * placed by their offset from the canvas centre, and the expected positions are in screen pixels.
 * A plain quad adds four vertices and six indices, which is how the tests tell from the counts
 * what was drawn. Most changes need a step before the lists show them, because the lists are built
 * during the frame.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/CanvasSystem.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectMask.h"
#include "engine/UI/SortingLayers.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

const UiDrawList& ListOf(GameObject* canvasObject) {
    return canvasObject->GetComponent<Canvas>()->drawList();
}

class CanvasSystemTest : public UiTest {};

TEST_F(CanvasSystemTest, ImagesBecomeScreenPixelQuadsInHierarchyOrder) {
    Screen::SetSize(1080, 1920);
    canvas->AddComponent<CanvasScaler>();  // scale 2
    Image* back = Box("Back", canvas, {0, 0}, {100, 50});
    back->SetColor({1, 0, 0, 1});
    Image* front = Box("Front", back->gameObject(), {10, 0}, {20, 20});
    front->SetColor({0, 0, 1, 0.5f});
    // The canvas is 540x960 units, so its centre is (270, 480). Back starts at (270 - 50, 480 -
    // 25) = (220, 455), which scale 2 turns into pixel (440, 910). Front sits 10 units to the
    // right and starts at (270, 470), hence (540, 940).
    test.Step();

    const UiDrawList& list = ListOf(canvas);
    ASSERT_EQ(list.vertices.size(), 8u);
    ASSERT_EQ(list.indices.size(), 12u);
    ASSERT_EQ(list.commands.size(), 1u);  // both plain colour: one batch
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_FALSE(list.commands[0].clip);
    // The back quad: 100x50 units at the screen centre, doubled.
    EXPECT_EQ(list.vertices[0].position, glm::vec2(440, 910));
    // Vertex 2 is the corner diagonally opposite vertex 0, so the pair pins down both the position
    // and the size of the quad.
    EXPECT_EQ(list.vertices[2].position, glm::vec2(640, 1010));
    EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));
    // The child is drawn after (over) its parent.
    EXPECT_EQ(list.vertices[4].position, glm::vec2(540, 940));
    EXPECT_EQ(list.vertices[4].color, glm::vec4(0, 0, 1, 0.5f));
}

TEST_F(CanvasSystemTest, BatchesSplitOnTextureChanges) {
    // Four texels of four bytes each make the 16 bytes.
    auto texture = std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>(16, 255));
    Box("A", canvas, {0, 0}, {10, 10});
    Element("B", canvas, {0, 0}, {10, 10})->AddComponent<RawImage>()->SetTexture(texture);
    Element("C", canvas, {0, 0}, {10, 10})->AddComponent<RawImage>()->SetTexture(texture);
    Box("D", canvas, {0, 0}, {10, 10});
    // B and C share a texture and are neighbours in draw order, so they merge. D could share a
    // batch with A by texture, but joining them would draw D beneath B and C.
    test.Step();
    const UiDrawList& list = ListOf(canvas);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[1].texture, texture.get());
    // A's quad takes indices 0 to 5, so the textured batch begins at 6 and holds two quads of six.
    EXPECT_EQ(list.commands[1].firstIndex, 6u);
    EXPECT_EQ(list.commands[1].indexCount, 12u);
    EXPECT_EQ(list.commands[2].texture, nullptr);
}

TEST_F(CanvasSystemTest, MasksClipWhatCrossesTheirEdgeAndCullWhatIsOutside) {
    // At scale 1 the viewport covers x 220 to 320 and y 430 to 530. Crossing spans x 310 to 330
    // and is cut by the right edge, while Outside starts at x 460 and misses the mask altogether.
    GameObject* viewport = Element("Viewport", canvas, {0, 0}, {100, 100});
    viewport->AddComponent<RectMask>();
    Box("Inside", viewport, {0, 0}, {20, 20});
    Box("Crossing", viewport, {50, 0}, {20, 20});
    Box("Outside", viewport, {200, 0}, {20, 20});
    // A nested mask narrows the clip to the overlap of both.
    GameObject* inner = Element("Inner", viewport, {50, 50}, {100, 100});
    inner->AddComponent<RectMask>();
    Box("Corner", inner, {0, 0}, {100, 100});
    test.Step();

    const UiDrawList& list = ListOf(canvas);
    EXPECT_EQ(CanvasSystem::Get().drawnCount(), 3u);
    EXPECT_EQ(CanvasSystem::Get().culledCount(), 1u);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_FALSE(list.commands[0].clip);  // wholly inside needs no clip
    EXPECT_TRUE(list.commands[1].clip);
    // A clip rectangle is x, y, width and height in pixels, measured from the bottom left.
    EXPECT_EQ(list.commands[1].clipRect, glm::vec4(220, 430, 100, 100));
    EXPECT_TRUE(list.commands[2].clip);
    // Inner covers x 270 to 370 and y 480 to 580. Its overlap with the viewport is x 270 to 320
    // and y 480 to 530, a 50x50 square.
    EXPECT_EQ(list.commands[2].clipRect, glm::vec4(270, 480, 50, 50));
    // Three full quads: clipping is recorded on the command and leaves the geometry whole, whereas
    // the culled box adds no vertices.
    EXPECT_EQ(list.vertices.size(), 12u);
}

TEST_F(CanvasSystemTest, GroupAlphaMultipliesAndHiddenThingsAreNotDrawn) {
    GameObject* panel = Element("Panel", canvas, {0, 0}, {100, 100});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* faded = Box("Faded", panel, {0, 0}, {10, 10});
    GameObject* own = Element("Own", panel, {0, 0}, {10, 10});
    auto* ownGroup = own->AddComponent<CanvasGroup>();
    ownGroup->SetAlpha(0.8f);
    // Cuts this group off from the panel's alpha, so Solo keeps 0.8 instead of 0.5 * 0.8 = 0.4.
    ownGroup->SetIgnoreParentGroups(true);
    Box("Solo", own, {0, 0}, {10, 10});
    Box("Disabled", panel, {0, 0}, {10, 10})->SetEnabled(false);
    GameObject* off = Element("Off", panel, {0, 0}, {10, 10});
    Box("UnderInactive", off, {0, 0}, {10, 10});
    off->SetActive(false);
    faded->SetTintColor({1, 1, 1, 0.5f});
    test.Step();

    const UiDrawList& list = ListOf(canvas);
    // Two quads, Faded and Solo. The disabled image and the one under an inactive parent leave no
    // vertices behind, not even transparent ones.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.25f);  // group 0.5 x tint 0.5
    EXPECT_FLOAT_EQ(list.vertices[4].color.a, 0.8f);

    // At zero alpha Faded drops out of the list entirely instead of staying as an invisible quad.
    panel->GetComponent<CanvasGroup>()->SetAlpha(0);
    test.Step();
    EXPECT_EQ(ListOf(canvas).vertices.size(), 4u);  // only the group that ignores its parent
}

TEST_F(CanvasSystemTest, CanvasesDrawByModeLayerOrderThenHierarchy) {
    // The position in this list ranks the layers, from the bottom to the top.
    SortingLayers::Set({"Back", "Default", "Popup"});
    // The orders are chosen to disagree with the stronger keys: Popup has the lowest order but the
    // highest layer and ends up last, and Camera has the highest order but is drawn first because
    // of its render mode.
    GameObject* popup = MakeCanvas("Popup", -5);
    popup->GetComponent<Canvas>()->SetSortingLayerName("Popup");
    GameObject* high = MakeCanvas("High", 10);
    GameObject* camera = MakeCanvas("Camera", 100);
    camera->GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
    MakeCanvas("Twin", 0);  // same key as "Canvas": later root is on top
    // A nested canvas: drawn in its parent's list unless it overrides sorting.
    GameObject* nested = Element("Nested", high, {0, 0}, {10, 10});
    nested->AddComponent<Canvas>();
    GameObject* lifted = Element("Lifted", canvas, {0, 0}, {10, 10});
    lifted->AddComponent<Canvas>()->SetOverrideSorting(true);
    test.Step();

    std::vector<std::string> order;
    for (Canvas* c : CanvasSystem::Get().DrawOrder()) {
        order.push_back(c->name());
    }
    // Canvas, Lifted and Twin tie on mode, layer and order, so hierarchy decides. Lifted lies
    // inside Canvas and therefore comes right after it and before the next root. Nested is absent
    // because High draws its content.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Camera", "Canvas", "Lifted", "Twin", "High", "Popup"}));
    EXPECT_LT(ListOf(canvas).sortKey, ListOf(high).sortKey);
    EXPECT_FALSE(nested->GetComponent<Canvas>()->drawsOwnList());
    // Bringing a root to the front among equals changes the hierarchy order.
    canvas->transform()->SetAsLastSibling();
    // No step runs between the move and this query, so DrawOrder has to notice the new root order
    // by itself. Lifted moves along with its parent.
    order.clear();
    for (Canvas* c : CanvasSystem::Get().DrawOrder()) {
        order.push_back(c->name());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"Camera", "Twin", "Canvas", "Lifted", "High", "Popup"}));
    // The layer list is shared by the whole process, so it is emptied here to keep these names out
    // of later tests.
    SortingLayers::Set({});
}

TEST_F(CanvasSystemTest, ListsAreSubmittedEachFrameAndClearedAtItsEnd) {
    Box("A", canvas, {0, 0}, {10, 10});
    GameObject* other = MakeCanvas("Other", 3);
    Box("B", other, {0, 0}, {10, 10});
    // The queue is empty again once Step returns, so the test has to look at it from inside the
    // frame. The probe copies the list pointers during Render.
    struct Probe : WorldSystem {
        int order() const override { return 100; }  // where the renderer sits
        void Render() override { seen = UiDrawQueue::lists(); }
        std::vector<const UiDrawList*> seen;
    };
    // The world takes ownership of the probe; the raw pointer stays usable as long as the world
    // keeps the system.
    Probe* probe = test.world().AddSystem(std::make_unique<Probe>());
    test.Step();
    ASSERT_EQ(probe->seen.size(), 2u);
    // Comparing addresses shows that the queue refers to the canvases' own lists, in draw order,
    // and holds no copies.
    EXPECT_EQ(probe->seen[0], &ListOf(canvas));
    EXPECT_EQ(probe->seen[1], &ListOf(other));
    EXPECT_TRUE(UiDrawQueue::lists().empty());
}

TEST_F(CanvasSystemTest, CachedTreeFollowsEveryChangeThatMatters) {
    GameObject* holder = Element("Holder", canvas, {0, 0}, {100, 100});  // no component of its own
    Image* image = Box("Image", holder, {0, 0}, {10, 10});
    auto* group = canvas->AddComponent<CanvasGroup>();
    // Lets the first build of the tree settle, so that the count taken next is a stable baseline.
    test.Step(2);
    const std::size_t rebuilds = CanvasSystem::Get().rebuildCount();
    auto vertexCount = [&] { return ListOf(canvas).vertices.size(); };
    ASSERT_EQ(vertexCount(), 4u);

    // Values are read every frame without re-reading the tree.
    group->SetAlpha(0.5f);
    RT(holder)->SetAnchoredPosition({20, 0});
    image->SetColor({1, 0, 0, 1});
    test.Step(3);
    EXPECT_EQ(CanvasSystem::Get().rebuildCount(), rebuilds);
    EXPECT_FLOAT_EQ(ListOf(canvas).vertices[0].color.a, 0.5f);
    // The canvas centre is 270, the holder moves by 20, and half the image's width of 10 leads to
    // its left edge at 285.
    EXPECT_FLOAT_EQ(ListOf(canvas).vertices[0].position.x, 270 + 20 - 5);

    // From here on the changes affect which graphics are drawn, so the cached tree must not hide
    // them. Each one is checked through the vertex count after a step.
    holder->SetActive(false);
    test.Step();
    EXPECT_EQ(vertexCount(), 0u);
    holder->SetActive(true);
    image->SetEnabled(false);
    test.Step();
    EXPECT_EQ(vertexCount(), 0u);
    image->SetEnabled(true);
    holder->AddComponent<Image>();  // added to an object already drawn
    test.Step();
    // The holder's new image and the child's re-enabled one make two quads.
    EXPECT_EQ(vertexCount(), 8u);
    image->transform()->SetAsFirstSibling();  // sibling order (no change with one child)
    // The move out of the holder must neither lose the image nor list it twice, so the count stays
    // at 8.
    image->transform()->SetParent(canvas->transform(), false);
    test.Step();
    EXPECT_EQ(vertexCount(), 8u);
    test.world().Destroy(image->gameObject());
    test.Step(2);
    // What remains is the holder's own image.
    EXPECT_EQ(vertexCount(), 4u);
}

}  // namespace
