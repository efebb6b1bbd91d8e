/*
 * Feeds pointer input into a small UI and checks which objects receive which events, and in what
 * order. Handlers append "Name:event" strings to the fixture's journal, and each test compares
 * that journal with the full expected sequence, so missing, extra or reordered events all fail.
 * Input is queued first and dispatched when the world steps. Tests that make several gestures
 * clear the journal between them.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Input.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectMask.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

using Journal = std::vector<std::string>;

// The canvas is 540x960 at scale 1, so element positions are offsets from (270, 480).
constexpr glm::vec2 kCentre{270, 480};

// The helpers queue one input event and then run a frame, so a Press, MoveTo and Release sequence
// spans three frames. Tests that need several events within one frame call Input directly and step
// once.
class EventSystemTest : public UiTest {
protected:
    void Press(glm::vec2 p, int finger = 0) {
        Input::PointerDown(finger, p);
        test.Step();
    }
    void MoveTo(glm::vec2 p, int finger = 0) {
        Input::PointerMove(finger, p);
        test.Step();
    }
    void Release(glm::vec2 p, int finger = 0) {
        Input::PointerUp(finger, p);
        test.Step();
    }
};

TEST_F(EventSystemTest, TopmostElementTakesThePressAndEventsBubbleToAHandler) {
    Image* panel = Box("Panel", canvas, {0, 0}, {200, 200});
    Log(panel->gameObject());
    Image* under = Box("Under", panel->gameObject(), {0, 0}, {50, 50});
    Log(under->gameObject());
    // Later sibling, drawn on top of "Under"; no handler of its own: the panel gets its events.
    Box("Label", panel->gameObject(), {10, 0}, {50, 50});
    GameObject* other = MakeCanvas("Above", 1);
    Image* badge = Box("Badge", other, {-60, 0}, {50, 50});
    Log(badge->gameObject());

    // Label spans -15 to 35 across and Under -25 to 25, so an offset of 30 hits Label. Nothing on
    // Label handles the press, and the events climb to its parent Panel. Under is a sibling and is
    // not on that path.
    Testing::ClickAt(test, kCentre + glm::vec2(30, 0));
    EXPECT_EQ(journal, (Journal{"Panel:down", "Panel:up", "Panel:click"}));
    journal.clear();
    Testing::ClickAt(test, kCentre + glm::vec2(-20, 0));  // only "Under" there
    EXPECT_EQ(journal, (Journal{"Under:down", "Under:up", "Under:click"}));
    journal.clear();
    // The canvas with the higher sorting order is on top although its badge was created last
    // and overlaps "Under".
    Testing::ClickAt(test, kCentre + glm::vec2(-40, 0));
    EXPECT_EQ(journal, (Journal{"Badge:down", "Badge:up", "Badge:click"}));
}

TEST_F(EventSystemTest, BlockedElementsLetThePointerThrough) {
    Image* back = Box("Back", canvas, {0, 0}, {300, 300});
    Log(back->gameObject());
    // Each case makes Front untouchable in a different way, and the click must then fall through
    // to Back, which is large enough to lie under both click positions.
    struct Case {
        const char* name;
        std::function<void(Image*)> block;
        glm::vec2 at{0, 0};  // where to click afterwards, from the centre
    };
    const Case cases[] = {
        {"raycast target off", [](Image* i) { i->SetRaycastTarget(false); }},
        {"graphic disabled", [](Image* i) { i->SetEnabled(false); }},
        {"object inactive", [](Image* i) { i->gameObject()->SetActive(false); }},
        {"parent inactive", [](Image* i) { i->gameObject()->parentObject()->SetActive(false); }},
        {"group does not block",
         [](Image* i) {
             i->gameObject()->parentObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         }},
        {"clipped away by a mask",
         [](Image* i) {
             i->gameObject()->parentObject()->AddComponent<RectMask>();
             // The holder is 40 wide and masks -20 to 20. Front now covers 80 to 120, so a click
             // at 100 lies within its rectangle but outside the visible area.
             RT(i->gameObject())->SetAnchoredPosition({100, 0});
         },
         {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = Element("Holder", canvas, {0, 0}, {40, 40});
        Image* front = Box("Front", holder, {0, 0}, {40, 40});
        Log(front->gameObject());
        // Sanity: unblocked it takes the click.
        Testing::ClickAt(test, kCentre);
        ASSERT_EQ(journal.front(), "Front:down");
        journal.clear();
        c.block(front);
        // Runs a frame with the change in place before the pointer arrives.
        test.Step();
        Testing::ClickAt(test, kCentre + c.at);
        EXPECT_EQ(journal, (Journal{"Back:down", "Back:up", "Back:click"}));
        journal.clear();
        // Removes the holder at once, so the next case does not start with an old Front still over
        // Back.
        test.world().DestroyImmediate(holder);
    }
}

TEST_F(EventSystemTest, DisabledHandlerPassesEventsToTheNextParent) {
    Image* outer = Box("Outer", canvas, {0, 0}, {100, 100});
    Log(outer->gameObject());
    Image* inner = Box("Inner", outer->gameObject(), {0, 0}, {50, 50});
    // Just the handler is switched off. Inner's image is still drawn and still takes the hit, so
    // the search for a handler starts at Inner and moves up to Outer.
    Log(inner->gameObject())->SetEnabled(false);
    Testing::ClickAt(test, kCentre);
    EXPECT_EQ(journal, (Journal{"Outer:down", "Outer:up", "Outer:click"}));
}

TEST_F(EventSystemTest, ClickSurvivesSmallMovesButNotADrag) {
    Image* item = Box("Item", canvas, {0, 0}, {200, 200});
    Log(item->gameObject());
    Press(kCentre);
    MoveTo(kCentre + glm::vec2(6, 6));  // 8.5 px: under the 10 px threshold
    Release(kCentre + glm::vec2(6, 6));
    EXPECT_EQ(journal, (Journal{"Item:down", "Item:up", "Item:click"}));
    journal.clear();

    Press(kCentre);
    MoveTo(kCentre + glm::vec2(0, 10));  // at the threshold
    // Reaching the threshold exactly is enough to start the drag, and that same frame already
    // sends the first drag event after the begin.
    MoveTo(kCentre + glm::vec2(0, 10));  // no movement: no drag event
    MoveTo(kCentre + glm::vec2(0, 30));
    Release(kCentre + glm::vec2(0, 30));
    // The press became a drag, so the release sends up and then end, with no click.
    EXPECT_EQ(journal, (Journal{"Item:down", "Item:begin", "Item:drag", "Item:drag", "Item:up",
                                "Item:end"}));
    journal.clear();

    EventSystem::SetPixelDragThreshold(40);
    // The whole 30 px path stays below the raised threshold, so the gesture still counts as a
    // click although Item handles drags.
    Testing::Drag(test, kCentre, kCentre + glm::vec2(30, 0), 3);
    EXPECT_EQ(journal, (Journal{"Item:down", "Item:up", "Item:click"}));
}

TEST_F(EventSystemTest, DragTakesOverFromAPressedChild) {
    // A list that scrolls (drag handler) with a button in it (press and click handler).
    GameObject* list = Box("List", canvas, {0, 0}, {300, 300})->gameObject();
    // Handles drags but not presses, so the pressed object and the dragged object differ. OnDrag
    // stays silent to keep the number of moves out of the expected journal.
    struct DragOnly : UiBehaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
        Journal* journal = nullptr;
        void OnBeginDrag(PointerEventData&) override { journal->push_back("List:begin"); }
        void OnDrag(PointerEventData&) override {}
        void OnEndDrag(PointerEventData&) override { journal->push_back("List:end"); }
    };
    list->AddComponent<DragOnly>()->journal = &journal;
    struct ClickOnly : UiBehaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        Journal* journal = nullptr;
        void OnPointerDown(PointerEventData&) override { journal->push_back("Button:down"); }
        void OnPointerUp(PointerEventData&) override { journal->push_back("Button:up"); }
        void OnPointerClick(PointerEventData&) override { journal->push_back("Button:click"); }
    };
    Image* button = Box("Button", list, {0, 0}, {100, 50});
    button->gameObject()->AddComponent<ClickOnly>()->journal = &journal;

    Testing::Drag(test, kCentre, kCentre + glm::vec2(0, 60), 4);
    // The press goes to the button, while the drag handler is found further up, on the list. The
    // button gets its up exactly once, after the drag has begun, and no click, so scrolling from a
    // button does not trigger it.
    EXPECT_EQ(journal, (Journal{"Button:down", "List:begin", "Button:up", "List:end"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereSendsUpButNoClick) {
    Log(Box("A", canvas, {-100, 0}, {50, 50})->gameObject());
    Log(Box("B", canvas, {100, 0}, {50, 50})->gameObject());
    // The move is 200 px. With a low threshold it would begin a drag on A, and the missing click
    // would then prove nothing about where the finger was released.
    EventSystem::SetPixelDragThreshold(1000);
    Press(kCentre + glm::vec2(-100, 0));
    MoveTo(kCentre + glm::vec2(100, 0));
    Release(kCentre + glm::vec2(100, 0));
    // B sees neither the up nor a click: the up belongs to the object that was pressed, and a
    // click needs the release to be over that object too.
    EXPECT_EQ(journal, (Journal{"A:down", "A:up"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClicks) {
    Log(Box("A", canvas, {0, 0}, {50, 50})->gameObject());
    // Both events are queued before the single step, so they must be handled one by one. Looking
    // just at the finger's state at the end of the frame would miss the tap.
    Input::PointerDown(0, kCentre);
    Input::PointerUp(0, kCentre);
    test.Step();
    EXPECT_EQ(journal, (Journal{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, FingersAreTrackedApart) {
    Log(Box("Left", canvas, {-100, 0}, {50, 50})->gameObject());
    Log(Box("Right", canvas, {100, 0}, {50, 50})->gameObject());
    Input::PointerDown(0, kCentre + glm::vec2(-100, 0));
    Input::PointerDown(1, kCentre + glm::vec2(100, 0));
    test.Step();
    // The fingers lift in the opposite order to their presses. If the pressed object were shared
    // between them, finger 1 would release the wrong element or finger 0 would lose its click.
    Input::PointerUp(1, kCentre + glm::vec2(100, 0));
    test.Step();
    Input::PointerUp(0, kCentre + glm::vec2(-100, 0));
    test.Step();
    EXPECT_EQ(journal, (Journal{"Left:down", "Right:down", "Right:up", "Right:click", "Left:up",
                                "Left:click"}));
}

TEST_F(EventSystemTest, WorldObjectsGetPointerEventsOnlyWhenNoElementIsHit) {
    Log(Box("Button", canvas, {0, 0}, {100, 100})->gameObject());
    GameObject* item = GameObject::Create("Item");
    Log(item);
    // The callback receives the screen position and returns the object there, or null for none. It
    // is asked about world objects, so the UI must have had its chance first.
    EventSystem::SetWorldRaycaster([item](const glm::vec2& p) {
        return p.y < 300 ? item : nullptr;  // the item fills the bottom of the screen
    });
    Testing::ClickAt(test, kCentre);
    // Two moves of 50 px each: the first passes the threshold and sends begin and drag, the second
    // sends another drag.
    Testing::Drag(test, {270, 100}, {270, 200}, 2);
    // At y 800 there is no element and the callback returns null, so this click leaves no trace in
    // the journal.
    Testing::ClickAt(test, {270, 800});  // neither
    EXPECT_EQ(journal, (Journal{"Button:down", "Button:up", "Button:click", "Item:down",
                                "Item:begin", "Item:drag", "Item:drag", "Item:up", "Item:end"}));
    // A finger that has been lifted is no longer tracked.
    EXPECT_TRUE(EventSystem::pointer(0) == nullptr);
}

TEST_F(EventSystemTest, PointerOverUiFollowsThePrimaryPointer) {
    Box("Button", canvas, {0, 0}, {100, 100});
    Input::PointerMove(0, kCentre);  // a mouse hovering
    test.Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Pointer 0 leaves the button while finger 2 lands on it. The call without an argument follows
    // pointer 0 and turns false even though another finger is over the UI.
    Input::PointerDown(0, {10, 10});
    Input::PointerDown(2, kCentre);
    test.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(EventSystem::IsPointerOverUI(2));
    // Finger 3 was never used; asking about an unknown pointer answers false.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(3));
    EXPECT_EQ(EventSystem::RaycastAll(kCentre).size(), 1u);
}

TEST_F(EventSystemTest, HandlersThatThrowAreLoggedAndTheFrameGoesOn) {
    struct Thrower : UiBehaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    GameObject* a = Box("A", canvas, {0, 0}, {100, 100})->gameObject();
    // Added before the logging handler, so the exception occurs while a second handler on the same
    // object is still waiting for the event.
    a->AddComponent<Thrower>();
    Log(a);
    Testing::ClickAt(test, kCentre);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "boom"));
    // The other handler still gets the down, and the press is still remembered, since up and click
    // follow.
    EXPECT_EQ(journal, (Journal{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, ClickByPathFindsTheElementOrSaysWhatIsMissing) {
    GameObject* panel = Element("Panel", canvas, {100, 100}, {200, 200});
    Log(Box("Play", panel, {0, 0}, {80, 40})->gameObject());
    Testing::Click(test, "Canvas/Panel/Play");
    EXPECT_EQ(journal, (Journal{"Play:down", "Play:up", "Play:click"}));
    try {
        Testing::Click(test, "Canvas/Panel/Stop");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // The message names the part of the path that was found and the first child that was not,
        // which shows where a path went stale.
        EXPECT_STREQ(e.what(), "'Canvas/Panel' has no child named 'Stop'");
    }
    panel->SetActive(false);
    // An inactive element is an error for the caller, not a click that silently hits nothing.
    EXPECT_THROW(Testing::Click(test, "Canvas/Panel/Play"), std::runtime_error);
}

}  // namespace
