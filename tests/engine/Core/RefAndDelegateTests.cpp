/*
 * Checks what becomes of Refs and bound callbacks when their component is destroyed, and how
 * events add, remove and call listeners. Components live in the fixture's TestWorld, where Destroy
 * takes effect at the end of the next stepped frame. From then on a Ref tests false, and using it
 * or a callback bound to that component throws MissingObjectError.
 */
#include <gtest/gtest.h>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// OnValue adds 1 and OnOther adds 100, so the total tells which method ran.
class Listener : public Component {
public:
    int hits = 0;
    int last = 0;
    void OnValue(int value) {
        ++hits;
        last = value;
    }
    void OnOther(int) { hits += 100; }
};

class RefAndDelegateTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    Listener* MakeListener() { return GameObject::Create("L")->AddComponent<Listener>(); }
};

TEST_F(RefAndDelegateTest, RefTestsFalseAfterDestroyAndThrowsNamingTheType) {
    Listener* listener = MakeListener();
    Ref<Listener> ref(listener);
    // A Ref to the base type can be made from a Ref to the derived one, and both turn false
    // together.
    Ref<Component> base(ref);
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->hits, 0);
    Destroy(listener->gameObject());
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    test.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    // WasSet tells a Ref whose object is gone from one that never had any, although both test
    // false.
    EXPECT_TRUE(ref.WasSet());
    try {
        (void)ref->hits;
        FAIL() << "expected MissingObjectError";
    } catch (const MissingObjectError& e) {
        EXPECT_NE(std::string(e.what()).find("Listener"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Ref<Listener>());
}

TEST_F(RefAndDelegateTest, BoundCallbacksCompareByTargetAndMethod) {
    Listener* a = MakeListener();
    Listener* b = MakeListener();
    using Cb = Callback<void(int)>;
    EXPECT_EQ(Cb::Bind(a, &Listener::OnValue), Cb::Bind(a, &Listener::OnValue));
    EXPECT_NE(Cb::Bind(a, &Listener::OnValue), Cb::Bind(b, &Listener::OnValue));
    EXPECT_NE(Cb::Bind(a, &Listener::OnValue), Cb::Bind(a, &Listener::OnOther));
    Cb lambda = [](int) {};
    Cb copy = lambda;
    EXPECT_EQ(lambda, copy);
    // Callbacks made from lambdas compare by identity: a copy equals its source, but a second
    // lambda with the same body does not.
    EXPECT_NE(lambda, Cb([](int) {}));
}

TEST_F(RefAndDelegateTest, EventAddRemoveWithTheSamePair) {
    Listener* a = MakeListener();
    Event<int> event;
    event += Callback<void(int)>::Bind(a, &Listener::OnValue);
    event += Callback<void(int)>::Bind(a, &Listener::OnValue);
    event.Invoke(7);
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(a->last, 7);
    // No handle from the registration is needed: a newly bound equal callback finds the entry.
    // Only one of the two equal entries goes, so the total rises from 2 to 3.
    event -= Callback<void(int)>::Bind(a, &Listener::OnValue);
    event.Invoke(8);
    EXPECT_EQ(a->hits, 3) << "one of the two registrations is removed";
    EXPECT_FALSE(event.Remove(Callback<void(int)>::Bind(a, &Listener::OnOther)));
}

// The second Invoke adds the listener once more, yet calls ends at 1, because only the copy added
// by the first Invoke takes part.
TEST_F(RefAndDelegateTest, ListenersAddedDuringInvokeWaitForTheNextCall) {
    Event<> event;
    int calls = 0;
    Action second = [&] { ++calls; };
    event += [&] { event += second; };
    event.Invoke();
    EXPECT_EQ(calls, 0);
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(RefAndDelegateTest, CallbackOfADestroyedTargetThrows) {
    Listener* a = MakeListener();
    auto callback = Callback<void(int)>::Bind(a, &Listener::OnValue);
    // This lambda never touches its target, but tying it to a makes the call throw all the same
    // once a is gone.
    auto withTarget = Callback<void(int)>::WithTarget(a, [](int) {});
    Destroy(a->gameObject());
    test.Step();
    EXPECT_FALSE(callback.IsTargetAlive());
    EXPECT_THROW(callback(1), MissingObjectError);
    EXPECT_THROW(withTarget(1), MissingObjectError);
}

}  // namespace
