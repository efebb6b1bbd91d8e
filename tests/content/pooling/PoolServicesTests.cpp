/*
 * Checks the object pools by taking things out of the built PoolingManager and looking at what
 * comes back. The fixture builds the core services and then the pools in its own test world, so
 * the manager pointer is ready before a test body runs. The tests follow the same cycle from
 * different sides: an object is handed out, used, parked again, and handed out a second time in a
 * fresh state. Idle counts and pointer comparisons show whether an object was reused.
 */
#include <gtest/gtest.h>

#include "content/config/CoreServices.h"
#include "content/pooling/PoolServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/RectTransform.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/PoolingManager.h"
#include "game/gameplay/BubbleController.h"
#include "game/gameplay/EggController.h"

using namespace Halvek::ObjectPool;

namespace {

class PoolServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::BuildCoreServices();
        manager = Content::BuildPoolServices();
        // One frame runs here, so a test body starts from a world that has already been stepped.
        test.Step();
    }

    Engine::Testing::TestWorld test;
    PoolingManager* manager = nullptr;
};

TEST_F(PoolServicesTest, EveryNameHandsOutItsTemplateAndParksAgain) {
    ASSERT_EQ(PoolingManager::Instance(), manager);
    auto table = Engine::Resources::Load<PoolingTable>(PoolingTable::kResourcePath);
    ASSERT_TRUE(table);
    // Value 0 of ePrefabPool has no template, so the table is one shorter than the count and the
    // loop starts at 1.
    EXPECT_EQ(table->Serializers.size(), static_cast<std::size_t>(kPrefabPoolCount - 1));
    for (int i = 1; i < kPrefabPoolCount; ++i) {
        const auto name = static_cast<ePrefabPool>(i);
        // Nothing is given back inside the loop, so afterwards one object of each pool is still
        // out; the idle counts below rely on that.
        BasePooling* instance = manager->GetObject(name);
        ASSERT_NE(instance, nullptr) << ToString(name);
        EXPECT_EQ(instance->gameObject()->name(), ToString(name));
        const bool ui =
            name == ePrefabPool::ItemRewardUIShow || name == ePrefabPool::ItemShowUIPrefab ||
            name == ePrefabPool::ToastDisplayItem || name == ePrefabPool::TextVFXNormal ||
            name == ePrefabPool::TextVFXGreat || name == ePrefabPool::TextVFXPerfect;
        // The comparison works both ways: the six interface names must have a RectTransform, and
        // every other name must not.
        EXPECT_EQ(dynamic_cast<Engine::UI::RectTransform*>(instance->transform()) != nullptr, ui)
            << ToString(name);
    }
    // Twenty were made in advance and the loop holds one, which leaves 19.
    EXPECT_EQ(manager->IdleCount(ePrefabPool::ItemShowUIPrefab), 19) << "20 pre-warmed";
    EXPECT_EQ(manager->IdleCount(ePrefabPool::RockSquare), 0) << "rocks are made on demand";
    // Parking everything returns the loop's objects: the rock pool goes from 0 idle to 1, the
    // bubble pool is back at 20.
    manager->DisableAllObject();
    EXPECT_EQ(manager->IdleCount(ePrefabPool::RockSquare), 1);
    EXPECT_EQ(manager->IdleCount(ePrefabPool::Bubble), 20);
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 0);
}

TEST_F(PoolServicesTest, ABrokenRockGoesBackToItsPoolAndComesOutWhole) {
    // The last argument, 3.5 on each axis, differs from the scale of 1 expected at the second
    // hand-out, so a leftover scale would show.
    BasePooling* rock =
        manager->GetObject(ePrefabPool::RockSquare, nullptr, glm::vec3(0, 1, 0), glm::vec3(3.5f));
    auto* body = rock->GetComponent<Engine::FractureBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->Demolish()) << "the body stays off until the level shatters the rock";
    auto* egg = dynamic_cast<EggController*>(rock);
    ASSERT_NE(egg, nullptr);
    // This call switches the fracture body on; the same Demolish that was refused above now
    // succeeds.
    egg->SetActiveRigid(true);
    ASSERT_TRUE(body->Demolish());
    EXPECT_FALSE(body->fragmentObjects().empty());
    EXPECT_TRUE(rock->IsInPool()) << "the demolished shell is deactivated, so it returns";
    BasePooling* again = manager->GetObject(ePrefabPool::RockSquare);
    // Getting the same pointer back matters: the checks that follow then prove a reset, not the
    // state of a new rock.
    EXPECT_EQ(again, rock);
    EXPECT_FALSE(again->GetComponent<Engine::FractureBody>()->demolished());
    EXPECT_FALSE(again->GetComponent<Engine::FractureBody>()->enabled());
    EXPECT_EQ(again->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(PoolServicesTest, ASmokePuffPlaysOnEachHandOutAndReturnsAfterTwoSeconds) {
    for (int round = 0; round < 2; ++round) {
        BasePooling* smoke = manager->GetObject(ePrefabPool::SmokeExplosion);
        ASSERT_NE(smoke, nullptr);
        EXPECT_TRUE(smoke->GetComponent<Engine::ParticleSystem>()->isPlaying());
        // The frames stop at 1.9 s, just short of the two-second return, and the next run goes to
        // 2.1 s, just past it.
        test.RunFor(1.9, 0.05);
        EXPECT_TRUE(smoke->gameObject()->activeSelf());
        test.RunFor(0.2, 0.05);
        EXPECT_TRUE(smoke->IsInPool());
    }
    EXPECT_EQ(manager->ListObj.at(ePrefabPool::SmokeExplosion).size(), 2u);
}

// The cleaner finds bubbles by their layer; the stream ray, cast with that layer left out,
// passes through them to the item behind.
TEST_F(PoolServicesTest, BubblesAreTriggersOnTheBubbleLayerWithLooksOfTheirOwn) {
    auto* first = manager->GetObject<BubbleController>(ePrefabPool::Bubble, nullptr,
                                                       glm::vec3(0.0f, 2.0f, -0.5f));
    auto* second = manager->GetObject<BubbleController>(ePrefabPool::Bubble);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->meshRenderer && first->bubble);
    EXPECT_EQ(first->meshRenderer->gameObject(), first->bubble.Get());
    EXPECT_EQ(first->gameObject()->layer(), BubbleController::kLayer);
    auto* trigger = first->GetComponent<Engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // Each bubble has its own material instance, so a change to one bubble's look leaves the other
    // alone.
    EXPECT_NE(first->meshRenderer->material(), second->meshRenderer->material());
    EXPECT_EQ(first->meshRenderer->material()->kind, Engine::MaterialKind::Transparent);

    Engine::GameObject* item = Engine::GameObject::Create("Item");
    item->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    item->AddComponent<Engine::BoxCollider>();
    // The probe's centre is 0.1 from the first bubble's centre, and the exact list also proves
    // that neither the item nor the second bubble is reported.
    EXPECT_EQ(
        Engine::Physics::OverlapSphere({0.0f, 2.0f, -0.6f}, 0.2f, BubbleController::kLayerMask),
        std::vector<Engine::Collider*>{trigger});
    // The ray travels along +z and meets the bubble at z -0.5 before the item at z 0, so only the
    // inverted mask lets it reach the item.
    const auto hit = Engine::Physics::Raycast({0.0f, 2.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 100.0f,
                                              ~BubbleController::kLayerMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), item);
}

}  // namespace
