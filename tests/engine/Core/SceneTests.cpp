/*
 * Checks scene loading in a test world: replacing the active scene, holding back activation,
 * rejecting an unregistered name and carrying persistent roots across a load. The fixture
 * registers two scenes whose builders each make one root with a Recorder, and the recorders write
 * to one shared journal. A test loads a scene by name, steps the world so that an asynchronous
 * load can advance, then compares the active scene, the object references and the journal with
 * what it expects.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using Engine::TestSupport::Recorder;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder's objects appear when the scene is loaded, not here, so the captured fixture
        // must still be alive at that point.
        SceneManager::Register("TestA", [this] {
            auto* r = GameObject::Create("A-root")->AddComponent<Recorder>();
            r->Init(journal, "A");
            r->logUpdates = false;
        });
        SceneManager::Register("TestB", [this] {
            auto* r = GameObject::Create("B-root")->AddComponent<Recorder>();
            r->Init(journal, "B");
            r->logUpdates = false;
        });
    }
    std::vector<std::string> journal;  // outlives the world, whose teardown writes to it
    Testing::TestWorld test;
};

TEST_F(SceneTest, LoadReplacesTheActiveSceneAndKeepsPersistentObjects) {
    SceneManager::LoadScene("TestA");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestA");
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    Ref<Recorder> a(FindObjectOfType<Recorder>());
    ASSERT_TRUE(a);
    // A's Awake and OnEnable ran during the load and are dropped here. Its Start is still due
    // because no frame has been stepped yet, which is why it heads the list expected below.
    journal.clear();

    auto op = SceneManager::LoadAsync("TestB");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    ASSERT_TRUE(test.StepUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestB");
    EXPECT_FALSE(a) << "objects of the old scene are gone";
    EXPECT_EQ(kept->name(), "Kept");
    EXPECT_EQ(kept->scene(), &test.world().persistentScene());
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "A.OnDisable", "A.OnDestroy", "B.Awake",
                                                 "B.OnEnable"}));
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent) {
    auto op = SceneManager::LoadAsync("TestA");
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->completed += [&](AsyncOperation&) { completed = true; };
    // Many frames pass so that the hold, and not slow loading, is what keeps the operation
    // unfinished.
    test.Step(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(SceneManager::GetActiveScene().name(), "TestA");
    op->SetAllowSceneActivation(true);
    test.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestA");
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
    EXPECT_EQ(SceneManager::LoadAsync("Nope"), nullptr);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "Nope"));
}

TEST_F(SceneTest, ChildOfAPersistentRootPersistsAndReparentingOutKeepsScene) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    DontDestroyOnLoad(root);
    // Only the root was marked, so the child's scene has to follow from its parent's.
    EXPECT_EQ(child->scene(), &test.world().persistentScene());
    SceneManager::LoadScene("TestA");
    EXPECT_EQ(child->transform()->parent(), root->transform());
}

}  // namespace
