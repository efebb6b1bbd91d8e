/*
 * Compares the remembered component lookups with the world's own full search, which serves as the
 * reference. The first test changes one world step by step and compares after each change, so a
 * stale memory shows up at the step that caused it. The second replaces the world itself.
 */
#include "app/UiTargets.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"

namespace {

using Engine::GameObject;

class Probe : public Engine::Component {};
// Gives object B a component of another type, so that B already exists when its Probe is added
// later.
class Other : public Engine::Component {};

// The remembered lookup gives what the full walk gives after every kind of change.
TEST(UiTargets, RememberedLookupsFollowEveryChangeOfTheWorld) {
    Engine::Testing::TestWorld test;
    // Compares four queries: list and single, each with and without inactive objects. The lists
    // are compared as vectors, so order counts as well as content.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        auto& world = Engine::World::Current();
        EXPECT_EQ(Shinebox::LiveObjectsOfType<Probe>(), world.FindObjectsOfType<Probe>());
        EXPECT_EQ(Shinebox::LiveObjectsOfType<Probe>(true), world.FindObjectsOfType<Probe>(true));
        EXPECT_EQ(Shinebox::LiveObjectOfType<Probe>(), world.FindObjectOfType<Probe>());
        EXPECT_EQ(Shinebox::LiveObjectOfType<Probe>(true), world.FindObjectOfType<Probe>(true));
    };
    check("empty world");
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Other>();
    check("one probe");
    b->AddComponent<Probe>();  // onto an object that already existed
    check("a probe added to an existing object");
    a->SetActive(false);
    check("the first one's object inactive");
    a->SetActive(true);
    // Destruction is checked twice, before and after test.Step(), because the lookup must agree
    // with the world in the state between the request and the step too.
    Engine::Destroy(b->GetComponent<Probe>());
    check("a probe being destroyed");
    test.Step();
    check("a probe destroyed");
    {
        // The scope ends with this block, so the check inside sees an unfinished build and the one
        // after it a finished build.
        Engine::World::BuildScope scope(Engine::World::Current());
        GameObject::Create("Built")->AddComponent<Probe>();
        check("a probe still being built");
    }
    check("its build finished");
    Engine::Destroy(a);
    test.Step();
    check("an object destroyed");
    // Three probes were made; those of B and A are destroyed, which leaves the one on Built.
    EXPECT_EQ(Shinebox::LiveObjectsOfType<Probe>().size(), 1u);
}

TEST(UiTargets, AnotherWorldIsLookedUpAfresh) {
    std::vector<Probe*> first;
    {
        // This world ends with the block. The pointers in first are dangling from then on and must
        // not be followed.
        Engine::Testing::TestWorld test;
        GameObject::Create("A")->AddComponent<Probe>();
        first = Shinebox::LiveObjectsOfType<Probe>();
        ASSERT_EQ(first.size(), 1u);
    }
    Engine::Testing::TestWorld test;
    EXPECT_TRUE(Shinebox::LiveObjectsOfType<Probe>().empty());
    Probe* fresh = GameObject::Create("B")->AddComponent<Probe>();
    EXPECT_EQ(Shinebox::LiveObjectOfType<Probe>(), fresh);
}

}  // namespace
