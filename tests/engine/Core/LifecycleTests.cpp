/*
 * Checks the exact order in which a world calls component callbacks as objects are created,
 * switched on and off, stepped and destroyed. Recorder components append "<label>.<Callback>"
 * strings to one journal in the fixture, and most tests drain it and compare it with a full list,
 * so a missing, extra or reordered call shows up. Hooks on a recorder let a test create,
 * deactivate or destroy objects from inside a callback. A probe component at the end checks
 * pointer input frame by frame in the same spirit.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Platform/Input.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using Engine::TestSupport::MakeRecorded;
using Engine::TestSupport::Recorder;
using Journal = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // declared first: the world's teardown still writes to it
    Testing::TestWorld test;

    // Journal entries recorded since the last call.
    Journal Take() {
        // Recorders keep a raw pointer to the journal vector, so the contents are swapped out
        // while the vector itself stays in place, empty and ready for the next entries.
        Journal taken;
        taken.swap(journal);
        return taken;
    }
};

// Awake and OnEnable run during creation, without a step. Start waits for the first step and then
// precedes Update in that same frame; the second step shows that it is not repeated.
TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    MakeRecorded(journal, "A");
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable"}));
    test.Step();
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update", "A.LateUpdate"}));
    test.Step();
    EXPECT_EQ(Take(), (Journal{"A.Update", "A.LateUpdate"}));
}

// A frame runs in phases across all components, not component by component: both Starts, then both
// Updates, then both LateUpdates.
TEST_F(LifecycleTest, ComponentsAreCalledInCreationOrderWithAllStartsFirst) {
    MakeRecorded(journal, "A");
    MakeRecorded(journal, "B");
    // Drops the creation entries, so that the comparison below covers the stepped frame alone.
    Take();
    test.Step();
    EXPECT_EQ(Take(), (Journal{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                               "B.LateUpdate"}));
}

// Creation inside Update takes effect at once, so B.Awake and B.OnEnable land between A.Update and
// A.LateUpdate. B then sits out the rest of that frame and joins the next one from its Start.
TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Recorder* a = MakeRecorded(journal, "A");
    Take();
    a->onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        MakeRecorded(journal, "B");
    };
    test.Step();
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}))
        << "a component made during Update gets no LateUpdate before its Start";
    test.Step();
    EXPECT_EQ(Take(), (Journal{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// A was created first and updates first, so B is marked for destruction before its own turn comes.
// That is why B.Update is absent, while B.OnDisable and B.OnDestroy follow A.LateUpdate.
TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToEndOfFrame) {
    Recorder* a = MakeRecorded(journal, "A");
    Recorder* b = MakeRecorded(journal, "B");
    Ref<Recorder> bRef(b);
    // Gets both Starts out of the way, leaving a plain update frame to compare.
    test.Step();
    Take();
    // The hook stays installed and holds the raw pointer b, so the test must not step again once B
    // is gone.
    a->onUpdate = [b](Recorder&) { Destroy(b->gameObject()); };
    test.Step();
    EXPECT_EQ(Take(), (Journal{"A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}))
        << "a destroyed object is skipped for the rest of the frame";
    EXPECT_FALSE(bRef);
}

// SetActive reports to the whole subtree before it returns, parent before child in both
// directions; the entries are there without a step.
TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationReEnables) {
    Recorder* parent = MakeRecorded(journal, "P");
    MakeRecorded(journal, "C", parent->transform());
    Take();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"P.OnDisable", "C.OnDisable"}));
    test.Step();
    EXPECT_TRUE(Take().empty()) << "inactive objects get no updates";
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"P.OnEnable", "C.OnEnable"}));
}

// A child can be active itself and still be inactive through its parent, and then even its Awake
// is held back. On activation each object completes Awake and OnEnable before the next object
// begins, so P finishes both before C.Awake.
TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActive) {
    Recorder* parent = MakeRecorded(journal, "P", nullptr, /*active=*/false);
    Recorder* child = MakeRecorded(journal, "C", parent->transform());
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabled) {
    GameObject* object = nullptr;
    Recorder* r = nullptr;
    {
        // The scope holds Awake back until the closing brace. Without it Awake would run inside
        // AddComponent, before Init has set the journal, and the recorder would write nothing.
        World::BuildScope scope(test.world());
        object = GameObject::Create("A");
        r = object->AddComponent<Recorder>();
        r->Init(journal, "A");
        r->SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Journal{"A.Awake"}));
    test.Step();
    EXPECT_TRUE(Take().empty());
    // Enabling the component later gives it the OnEnable it missed, and its Start still comes
    // before its first Update.
    r->SetEnabled(true);
    test.Step();
    EXPECT_EQ(Take(), (Journal{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingInsideOnEnableStaysBalanced) {
    Recorder* a = MakeRecorded(journal, "A", nullptr, false);
    // The object is still inactive, so no callback has run yet and the hook is in place before the
    // first OnEnable.
    a->onEnable = [](Recorder& self) { self.gameObject()->SetActive(false); };
    a->gameObject()->SetActive(true);
    // The nested SetActive(false) still yields one OnDisable for the one OnEnable, and the object
    // ends inactive, without a Start in the following frame.
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    EXPECT_FALSE(a->isActiveAndEnabled());
    test.Step();
    EXPECT_TRUE(Take().empty());
}

// The child asks for its own destruction while the parent's activation is still under way. After
// the step its Ref is empty and the parent no longer counts it as a child.
TEST_F(LifecycleTest, DestroyingInsideOnEnableOfAChildDestroysSafely) {
    Recorder* parent = MakeRecorded(journal, "P", nullptr, false);
    Recorder* child = MakeRecorded(journal, "C", parent->transform());
    Ref<Recorder> childRef(child);
    child->onEnable = [](Recorder& self) { Destroy(self.gameObject()); };
    parent->gameObject()->SetActive(true);
    test.Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

// The subtree is handled in two passes: OnDisable for parent and child, then OnDestroy for parent
// and child. No object gets OnDestroy while another in the subtree still awaits OnDisable.
TEST_F(LifecycleTest, DestroyOrderIsDisableThenDestroyParentsFirst) {
    Recorder* parent = MakeRecorded(journal, "P");
    MakeRecorded(journal, "C", parent->transform());
    Take();
    Destroy(parent->gameObject());
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    test.Step();
    Journal expected{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"};
    EXPECT_EQ(Take(), expected);
}

// Four steps of 0.1 s leave the object alive at 0.4 s; the fifth reaches the 0.5 s delay, and the
// object goes in that very frame.
TEST_F(LifecycleTest, DelayedDestroyHappensAtItsGameTime) {
    Recorder* a = MakeRecorded(journal, "A");
    Ref<Recorder> ref(a);
    Destroy(a->gameObject(), 0.5f);
    test.Step(4, 0.1);
    EXPECT_TRUE(ref) << "0.4 s in";
    test.Step(1, 0.1);
    EXPECT_FALSE(ref) << "0.5 s in";
}

// Awake never ran for this object, so its destruction is silent: neither OnDisable nor OnDestroy
// is written.
TEST_F(LifecycleTest, NeverActiveObjectGetsNoOnDestroy) {
    Recorder* a = MakeRecorded(journal, "A", nullptr, false);
    Destroy(a->gameObject());
    test.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, PrefabBuilderWiresFieldsBeforeAwake) {
    Prefab prefab;
    prefab.name = "Thing";
    // Instantiate holds Awake back until this function has returned. The journal proves it: a
    // recorder without a journal writes nothing, so Root.Awake can appear only if Init ran first.
    prefab.build = [this](GameObject& root) {
        auto* r = root.AddComponent<Recorder>();
        r->Init(journal, "Root");
        GameObject* child = GameObject::Create("Child", root.transform());
        child->AddComponent<Recorder>()->Init(journal, "Child");
    };
    GameObject* instance = Instantiate(prefab);
    // The object takes its name from the prefab, while "Root" is just the recorder's label in the
    // journal.
    EXPECT_EQ(instance->name(), "Thing");
    EXPECT_EQ(Take(), (Journal{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    EXPECT_NE(instance->transform()->Find("Child"), nullptr);
}

TEST_F(LifecycleTest, FocusReachesEnabledComponents) {
    MakeRecorded(journal, "A");
    MakeRecorded(journal, "B", nullptr, false);
    Take();
    // Losing focus is written as "Blur". B is inactive and gets no call, so A's entry stands
    // alone.
    test.world().SetFocus(false);
    EXPECT_EQ(Take(), (Journal{"A.Blur"}));
}

// An exception ends only the callback that threw it. A updates before B, so finding B.Update shows
// that the same frame carried on after the throw.
TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Recorder* a = MakeRecorded(journal, "A");
    MakeRecorded(journal, "B");
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    test.Step();
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "B.Update"), journal.end());
}

// Hidden is the only recorder at first, so the plain search finds nothing and the search with true
// finds it. Once Kept exists the plain search returns it, even though it has been moved out of
// reach of a scene load.
TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndIncludesPersistent) {
    Recorder* hidden = MakeRecorded(journal, "Hidden", nullptr, false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), hidden);
    Recorder* kept = MakeRecorded(journal, "Kept");
    DontDestroyOnLoad(kept->gameObject());
    EXPECT_EQ(FindObjectOfType<Recorder>(), kept);
}

// Searches through children or parents begin with the object itself, so each recorder finds itself
// first; reaching the parent's recorder takes an explicit parentObject().
TEST_F(LifecycleTest, GetComponentFamily) {
    Recorder* parent = MakeRecorded(journal, "P");
    Recorder* child = MakeRecorded(journal, "C", parent->transform());
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), parent);
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), child);
    EXPECT_EQ(child->gameObject()->parentObject()->GetComponent<Recorder>(), parent);
    EXPECT_EQ(parent->gameObject()->GetComponentsInChildren<Recorder>().size(), 2u);
    // An inactive child drops out of the default search, taking the count from 2 to 1, and true
    // brings it back.
    child->gameObject()->SetActive(false);
    EXPECT_EQ(parent->gameObject()->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(parent->gameObject()->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Recorder* a = MakeRecorded(journal, "A");
    // Fetched beforehand, because a can no longer be used after the step, whereas the object
    // outlives its component.
    GameObject* object = a->gameObject();
    Ref<Recorder> ref(a);
    Take();
    Destroy(a);
    test.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Take(), (Journal{"A.OnDisable", "A.OnDestroy"}));
}

}  // namespace

namespace {

// Notes what a component can read from Input during its Update. Checks run in a fixed order, so a
// frame in which several were true would add "down", "moved" and "up" in that order.
class PointerProbe : public Engine::Component {
public:
    std::vector<std::string> seen;

protected:
    void Update() override {
        if (Engine::Input::GetMouseButtonDown(0))
            seen.push_back("down");
        // The count is tested first, so touch 0 is read only while a touch exists.
        if (Engine::Input::touchCount() > 0 &&
            Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Moved)
            seen.push_back("moved");
        if (Engine::Input::GetMouseButtonUp(0))
            seen.push_back("up");
    }
};

// One simulated drag feeds both the mouse button and the touch queries. Two move steps give two
// "moved" entries between a single "down" and a single "up", so the press and the release are each
// visible for one frame only. The mouse position stays at the end point afterwards.
TEST(TestWorldInput, DragIsSeenFrameByFrame) {
    Engine::Testing::TestWorld test;
    auto* probe = Engine::GameObject::Create("Probe")->AddComponent<PointerProbe>();
    test.Drag({10, 10}, {50, 10}, 2);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "moved", "moved", "up"}));
    EXPECT_EQ(Engine::Input::mousePosition(), glm::vec2(50, 10));
}

}  // namespace
