/*
 * Checks a prefab pool inside a test world: which instance is handed out next, when a new one is
 * built, and how an instance gets back into its queue. The fixture registers templates, builds one
 * manager and lets it pre-warm; the tests then request instances and read back ListObj, which
 * holds idle and active instances alike, and IdleCount. Instances return through Disable,
 * SetActive, a deactivated parent or DisableAllObject. The last test covers the delayed despawns
 * by stepping game time just short of each deadline and then past it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/DestroySelf.h"
#include "game/Pooling/DisableObject.h"
#include "game/Pooling/PoolingManager.h"

using namespace Halvek::ObjectPool;
using Engine::LogLevel;

namespace {

// Counts its Init calls so a test can tell a pre-warmed instance from one built on demand, and a
// reused one from a fresh one.
class CountingPooled : public BasePooling {
public:
    int inits = 0;
    // The base Init runs first so the pooled state is set up as for any other instance. The
    // fixture never passes arguments to GetObject, so a non-empty list here would mean the manager
    // made some up.
    void Init(const std::vector<std::any>& args) override {
        BasePooling::Init(args);
        EXPECT_TRUE(args.empty());
        ++inits;
    }
};

// Builds a prefab in code. The angle is captured by value because build runs later, whenever the
// pool needs another instance, long after this function has returned.
std::shared_ptr<Engine::Prefab> Template(const char* name, float turnDegrees = 0.0f) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    prefab->build = [turnDegrees](Engine::GameObject& root) {
        root.transform()->SetLocalRotation(
            glm::angleAxis(glm::radians(turnDegrees), glm::vec3(0, 1, 0)));
        root.AddComponent<CountingPooled>();
    };
    return prefab;
}

// A manager whose asset pre-warms three Bubbles (turned 90 degrees about +Y) and two of each of
// the two TextVFXGreat variants; SmokeExplosion comes from the table only.
class PoolingTest : public ::testing::Test {
protected:
    // Both resources are registered before the manager is created, so its table lookup can
    // succeed. The build scope lives until the constructor ends, which puts the Serializers
    // assignment inside it; the tests then find the pool pre-warmed without any further call.
    PoolingTest() {
        Engine::Resources::Register<Engine::Prefab>("test/pool/Smoke", Template("Smoke"));
        auto table = std::make_shared<PoolingTable>();
        table->Serializers.push_back({"SmokeExplosion", {{"test/pool/Smoke"}}});
        // This path is deliberately never registered, which gives Egg a table entry whose template
        // cannot be loaded.
        table->Serializers.push_back({"Egg", {{"test/pool/Missing"}}});
        Engine::Resources::Register<PoolingTable>(PoolingTable::kResourcePath, table);

        auto asset = std::make_shared<PoolAsset>();
        asset->poolAsset.push_back({"bubble", ePrefabPool::Bubble, {Template("Bubble", 90)}, 3});
        // A duplicate name with a different template and a count of 0. Were it to replace or join
        // the first item, instances named Other or a changed idle count would show it.
        asset->poolAsset.push_back({"bubble again", ePrefabPool::Bubble, {Template("Other")}, 0});
        asset->poolAsset.push_back(
            {"great", ePrefabPool::TextVFXGreat, {Template("GreatA"), Template("GreatB")}, 2});
        Engine::World::BuildScope scope(Engine::World::Current());
        manager = Engine::GameObject::Create("PoolingManager")->AddComponent<PoolingManager>();
        manager->Serializers = asset;
    }
    // Registration goes through static functions, so the entries are removed here to keep them
    // from reaching the next test.
    ~PoolingTest() override {
        Engine::Resources::Unregister(PoolingTable::kResourcePath);
        Engine::Resources::Unregister("test/pool/Smoke");
    }

    CountingPooled* Get(ePrefabPool name, Engine::Transform* parent = nullptr) {
        return manager->GetObject<CountingPooled>(name, parent);
    }

    // As a member it is constructed before the constructor body asks for World::Current(), and it
    // is destroyed only after the destructor body has unregistered the resources.
    Engine::Testing::TestWorld test;
    PoolingManager* manager = nullptr;
};

TEST_F(PoolingTest, StartUpPrewarmsEveryTemplateUnderItsHolder) {
    Engine::Transform* holder = manager->Holder(ePrefabPool::Bubble);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name(), "BubbleParent");
    EXPECT_EQ(holder->parent(), manager->transform());
    EXPECT_EQ(holder->childCount(), 3);
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble), 3);
    EXPECT_EQ(manager->IdleCount(ePrefabPool::TextVFXGreat, 0), 2);
    EXPECT_EQ(manager->IdleCount(ePrefabPool::TextVFXGreat, 1), 2);
    for (const auto& instance : manager->ListObj.at(ePrefabPool::Bubble)) {
        EXPECT_FALSE(instance->gameObject()->activeSelf());
        EXPECT_TRUE(instance->IsInPool());
        EXPECT_EQ(instance->poolNameString, "Bubble");
        EXPECT_EQ(instance->gameObject()->name(), "Bubble") << "the first item of a name wins";
    }
    EXPECT_FALSE(manager->Holder(ePrefabPool::SmokeExplosion)) << "table names wait for use";
}

// Pre-warming left three idle Bubbles, so requests 0 to 2 reuse them and requests 3 and 4 each
// build one, giving five in the list. A reused instance shows two Init calls because pre-warming
// already made one; a newly built one shows a single call until it is returned and handed out
// again.
TEST_F(PoolingTest, HandsOutIdleInstancesFirstAndGrowsWithoutACap) {
    std::vector<CountingPooled*> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back(Get(ePrefabPool::Bubble));
        ASSERT_NE(out.back(), nullptr);
        EXPECT_TRUE(out.back()->gameObject()->activeInHierarchy());
        EXPECT_FALSE(out.back()->IsInPool());
        EXPECT_EQ(out.back()->inits, i < 3 ? 2 : 1)
            << "pre-warming handed the first three out once";
    }
    EXPECT_EQ(manager->ListObj.at(ePrefabPool::Bubble).size(), 5u);
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble), 0);
    out[4]->Disable();
    EXPECT_EQ(Get(ePrefabPool::Bubble), out[4]) << "a returned one is handed out again";
    EXPECT_EQ(out[4]->inits, 2);
}

// Three pre-warmed instances plus one built on demand are switched off in the order 0, 1, 2, 3,
// and that becomes the queue order. Waking number 1 directly must remove it from the middle,
// leaving 0, 2, 3; otherwise the second request would hand out an instance that is already in use.
TEST_F(PoolingTest, HandDeactivationAndReactivationKeepTheQueueOrder) {
    std::vector<CountingPooled*> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(Get(ePrefabPool::Bubble));
    }
    for (CountingPooled* instance : out) {
        instance->gameObject()->SetActive(false);
    }
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble), 4);
    out[1]->gameObject()->SetActive(true);  // by hand, not through the manager
    EXPECT_FALSE(out[1]->IsInPool());
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble), 3);
    EXPECT_EQ(Get(ePrefabPool::Bubble), out[0]);
    EXPECT_EQ(Get(ePrefabPool::Bubble), out[2]);
    EXPECT_EQ(Get(ePrefabPool::Bubble), out[3]);
}

// An instance under a hidden parent is idle, yet it could not become visible if it were handed out
// where it is. With the other two Bubbles out, the parked one is the sole idle candidate, so a
// request without a parent must build a fourth and leave the parked one where it was.
TEST_F(PoolingTest, AHiddenPanelsInstanceReturnsButIsSkippedWithoutAParent) {
    auto* panel = Engine::GameObject::Create("Panel");
    CountingPooled* parked = Get(ePrefabPool::Bubble, panel->transform());
    ASSERT_NE(parked, nullptr);
    for (int i = 0; i < 2; ++i) {
        Get(ePrefabPool::Bubble);  // the other two idle ones go out
    }
    panel->SetActive(false);
    EXPECT_TRUE(parked->IsInPool());
    EXPECT_EQ(parked->transform()->parent(), panel->transform()) << "it stays under the panel";

    CountingPooled* next = Get(ePrefabPool::Bubble);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, parked);
    EXPECT_TRUE(next->gameObject()->activeInHierarchy());
    EXPECT_EQ(parked->transform()->parent(), panel->transform());
    EXPECT_EQ(manager->ListObj.at(ePrefabPool::Bubble).size(), 4u);
}

TEST_F(PoolingTest, ZeroScaleAndNoTurnSelectTheDefaults) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Both the sentinel and the identity quaternion (w first) count as no rotation, so each must
    // yield the template's 90 degree turn. A zero scale likewise falls back to the template's
    // scale of 1 instead of collapsing the object.
    for (const glm::quat& none : {kNoRotation, glm::quat(1, 0, 0, 0)}) {
        BasePooling* bubble = manager->GetObject(ePrefabPool::Bubble, nullptr, glm::vec3(1, 2, 3),
                                                 glm::vec3(0.0f), none);
        EXPECT_EQ(bubble->transform()->position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(bubble->transform()->localScale(), glm::vec3(1.0f));
        // A quaternion and its negation describe the same rotation, so the absolute dot product is
        // compared with 1 rather than the components one by one.
        EXPECT_GT(std::abs(glm::dot(bubble->transform()->rotation(), turned)), 1.0f - 1e-5f);
    }
    const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    auto* parent = Engine::GameObject::Create("Moved");
    // The offset parent separates the two readings of the position: taken as local, (0, 1, 0)
    // would land at (5, 1, 0) in the world and miss the expected point by 5 units.
    parent->transform()->SetPosition(glm::vec3(5, 0, 0));
    BasePooling* given = manager->GetObject(ePrefabPool::Bubble, parent->transform(),
                                            glm::vec3(0, 1, 0), glm::vec3(2.0f), tilt);
    EXPECT_LT(glm::length(given->transform()->position() - glm::vec3(0, 1, 0)), 1e-5f)
        << "the position is in world space";
    EXPECT_EQ(given->transform()->localScale(), glm::vec3(2.0f));
    EXPECT_GT(std::abs(glm::dot(given->transform()->rotation(), tilt)), 1.0f - 1e-5f);
}

// SmokeExplosion has no holder after start-up; the first request creates holder and instance
// together. The list size of 1 shows that nothing extra was pre-warmed, and a request without a
// parent leaves the instance under its holder.
TEST_F(PoolingTest, TableNamesRegisterOnFirstUseWithoutPrewarming) {
    CountingPooled* smoke = Get(ePrefabPool::SmokeExplosion);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(manager->Holder(ePrefabPool::SmokeExplosion)->gameObject()->name(),
              "SmokeExplosionParent");
    EXPECT_EQ(manager->ListObj.at(ePrefabPool::SmokeExplosion).size(), 1u);
    EXPECT_EQ(smoke->transform()->parent(), manager->Holder(ePrefabPool::SmokeExplosion));
}

TEST_F(PoolingTest, NamesWithoutTemplatesAndBadIndexesGiveNone) {
    EXPECT_EQ(manager->GetObject(ePrefabPool::Egg), nullptr);
    // The repeated request checks that a failed lookup is remembered: it returns null again but
    // must not add to the error count below.
    EXPECT_EQ(manager->GetObject(ePrefabPool::Egg), nullptr);
    EXPECT_EQ(manager->GetObject(ePrefabPool::CrackEgg), nullptr);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "no template at test/pool/Missing for Egg"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "no template for CrackEgg"));
    EXPECT_EQ(test.log().Count(LogLevel::Error), 3) << "each name is reported once";
    // TextVFXGreat has two templates, so valid indexes are 0 and 1 and an index of 2 is one past
    // the end. The error count was read earlier, so this failure is not part of the three.
    EXPECT_EQ(manager->GetObject(ePrefabPool::TextVFXGreat, nullptr, {}, {}, kNoRotation, 2),
              nullptr);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "TextVFXGreat has no template 2"));
    BasePooling* variant =
        manager->GetObject(ePrefabPool::TextVFXGreat, nullptr, {}, {}, kNoRotation, 1);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->gameObject()->name(), "GreatB");
    EXPECT_EQ(variant->index, 1);
}

// Covers the different places an instance can be: under a foreign parent, under its holder, under
// a hidden parent and already out of its queue. Four Bubbles exist by the end, and the idle count
// must equal the list size, so each has to be queued exactly once, with none lost or doubled.
TEST_F(PoolingTest, DisableAllObjectParksEveryInstanceUnderItsHolder) {
    auto* panel = Engine::GameObject::Create("Panel");
    std::vector<BasePooling*> out{Get(ePrefabPool::Bubble, panel->transform()),
                                  Get(ePrefabPool::Bubble), Get(ePrefabPool::SmokeExplosion)};
    auto* hidden = Engine::GameObject::Create("Hidden");
    out.push_back(Get(ePrefabPool::Bubble, hidden->transform()));
    hidden->SetActive(false);
    Get(ePrefabPool::Bubble);  // takes the hidden one out of its queue, then hands out another
    manager->DisableAllObject();
    for (const auto& [name, instances] : manager->ListObj) {
        for (const auto& instance : instances) {
            EXPECT_FALSE(instance->gameObject()->activeSelf());
            EXPECT_TRUE(instance->IsInPool());
            EXPECT_EQ(instance->transform()->parent(), manager->Holder(name));
        }
    }
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble),
              static_cast<int>(manager->ListObj.at(ePrefabPool::Bubble).size()));
    EXPECT_EQ(manager->IdleCount(ePrefabPool::SmokeExplosion), 1);
}

TEST_F(PoolingTest, DestroyedInstancesInAQueueAreSkipped) {
    // This is a copy of the list, so index 1 still names the second instance whatever the manager
    // does to its own list after the destruction. The step lets the destruction take effect before
    // the next request.
    auto idle = manager->ListObj.at(ePrefabPool::Bubble);
    Engine::Destroy(idle[0]->gameObject());
    test.Step();
    BasePooling* first = Get(ePrefabPool::Bubble);
    EXPECT_EQ(first, idle[1].Get());
}

// Only the enum is changed; poolNameString still says Bubble. Disable restores the enum from the
// text, so the instance goes back to the Bubble queue and the idle count returns to 3 instead of
// the object ending up under Egg.
TEST_F(PoolingTest, TheStoredNameTextWinsOverTheNumber) {
    CountingPooled* bubble = Get(ePrefabPool::Bubble);
    bubble->poolName = ePrefabPool::Egg;
    bubble->Disable();
    EXPECT_EQ(bubble->poolName, ePrefabPool::Bubble);
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble), 3);
}

// Each wait is checked on both sides of its deadline with 0.05 s steps. For the 0.5 s despawn, the
// object is still active at 0.4 s and inactive at 0.6 s.
TEST_F(PoolingTest, TimedDespawnsWaitGameTimeFromEachActivation) {
    CountingPooled* bubble = Get(ePrefabPool::Bubble);
    bubble->Disable(0.5f);
    test.RunFor(0.4, 0.05);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    test.RunFor(0.2, 0.05);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    EXPECT_TRUE(bubble->IsInPool());

    auto* effect = Engine::GameObject::Create("Effect");
    effect->AddComponent<DisableObject>()->timerOff = 1.0f;
    test.RunFor(0.6, 0.05);
    effect->SetActive(false);
    effect->SetActive(true);  // the wait starts again
    // By now 1.4 s have passed since the component was added but only 0.8 s since reactivation, so
    // the object must still be active. The further 0.3 s bring the second wait to 1.1 s, past its
    // limit of 1.
    test.RunFor(0.8, 0.05);
    EXPECT_TRUE(effect->activeSelf());
    test.RunFor(0.3, 0.05);
    EXPECT_FALSE(effect->activeSelf());

    auto* parent = Engine::GameObject::Create("Holder");
    auto* puff = Engine::GameObject::Create("Puff", parent->transform());
    // The delay is left at its default, which the checks place between 2.9 and 3.1 s. With
    // outOfParent set, the object is detached when the time is up, and it is deactivated rather
    // than destroyed, so the pointer can still be read.
    puff->AddComponent<DestroySelf>()->outOfParent = true;
    test.RunFor(2.9, 0.05);
    EXPECT_TRUE(puff->activeSelf());
    EXPECT_EQ(puff->transform()->parent(), parent->transform());
    test.RunFor(0.2, 0.05);
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_EQ(puff->transform()->parent(), nullptr);
}

}  // namespace
