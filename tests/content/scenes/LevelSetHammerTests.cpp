/*
 * Checks that the hammer, the rocks and the smashing camera of the level set fit together in space
 * and time. The fixture builds the set once per test, and each test then activates the hammer,
 * adds rocks from the pool templates, or both. Some tests pose or step the animator and compare
 * world positions and event times; others cast physics rays or shatter a rock and count its
 * pieces. The sizes used for rocks here must agree with those the level gives them, since fit,
 * reach and framing all depend on them.
 */
#include "content/scenes/LevelSetHammer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/config/Catalogues.h"
#include "content/config/CoreServices.h"
#include "content/items/ItemTemplates.h"
#include "content/pooling/PoolServices.h"
#include "content/props/PropModels.h"
#include "engine/Animation/Animator.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"
#include "game/Pooling/ePrefabPool.h"
#include "game/gameplay/Smashing.h"

namespace {

using Engine::GameObject;
using Halvek::ObjectPool::ePrefabPool;

constexpr double kDt = 1.0 / 60.0;

// Types other than Square and Vertical, None included, come out as the horizontal rock, so callers
// skip None before asking for a template.
ePrefabPool RockOf(RockType type) {
    switch (type) {
        case RockType::Square:
            return ePrefabPool::RockSquare;
        case RockType::Vertical:
            return ePrefabPool::RockVertical;
        default:
            return ePrefabPool::RockHorizontal;
    }
}

// The level's scale of each rock on the turntable.
float ScaleOf(RockType type) {
    return type == RockType::Horizontal ? 3.0f : 3.5f;
}

Engine::PrefabRef Template(RockType type) {
    return Engine::Resources::Load<Engine::Prefab>(Content::PoolTemplatePath(RockOf(type)));
}

// The three low bits of i choose max or min for x, y and z. For i = 5, binary 101, the corner is
// max x, min y, max z; counting from 0 to 7 gives each corner once.
std::vector<glm::vec3> Corners(const Engine::Bounds& b) {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back({i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                           i & 4 ? b.max().z : b.min().z});
    }
    return corners;
}

class LevelSetHammerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes a portrait view of 540 by 960 before the set and its camera are built, since the
        // viewport checks depend on the aspect ratio.
        Engine::Screen::SetSize(540, 960);
        Content::BuildCoreServices();
        // Must come before a test loads a rock template, because the templates are looked up by
        // their pool resource paths.
        Content::RegisterPoolResources();
        set = Content::BuildLevelSet();
        hammer = set.hammer->GetComponent<HammerController>();
    }

    // A rock of the level's kind at smashEggPos, holding the level's item, shattered as the
    // level does it at the start of the hammer phase.
    EggController* ShatteredRock(const ItemCollectionInfo& record) {
        // The rock hangs under the crack holder while the egg holder is moved to the smashing
        // spot. The item goes in last, under the rock's own holder, so it inherits the rock's
        // scale.
        Engine::World::BuildScope scope(Engine::World::Current());
        GameObject* object = Engine::Instantiate(*Template(record.rockType), set.crackHolder);
        object->transform()->SetLocalScale(glm::vec3(ScaleOf(record.rockType)));
        set.eggHolder->SetPosition(set.smashEggPos->position());
        auto* rock = object->GetComponent<EggController>();
        Engine::Instantiate(*record.itemWash, rock->ItemHolder());
        return rock;
    }

    Engine::Testing::TestWorld test;
    Content::LevelSet set;
    HammerController* hammer = nullptr;
};

TEST_F(LevelSetHammerTest, TheStrikeClipRaisesTheImpactThenTheEndAndWaitsForSmashToClear) {
    EXPECT_FALSE(set.hammer->activeSelf());
    set.hammer->SetActive(true);
    ASSERT_NE(hammer, nullptr);
    Engine::Animator* animator = hammer->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->controller()->Validate().empty());
    std::vector<std::pair<std::string, double>> fired;
    for (const char* name : {"EventOnSmash", "EventOnEndSmash"}) {
        // Each handler records its name with the world time, so one list proves the order, the
        // number and the timing of the events.
        animator->AddEventHandler(name, Engine::Action([&fired, name] {
                                      fired.emplace_back(name, Engine::Time::timeAsDouble());
                                  }));
    }
    // One step with the flag still clear lets the animator settle before the clock starts.
    test.Step(1, kDt);
    const double start = Engine::Time::timeAsDouble();
    animator->SetBool("smash", true);
    test.RunFor(0.6, kDt);
    // Exactly two entries after 0.6 s means neither event was missed or repeated. It is an assert
    // because the lines below index the list.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, "EventOnSmash");
    // The 0.03 s tolerance is a little under two steps of 1/60 s, as an event can only be seen on
    // a step.
    EXPECT_NEAR(fired[0].second - start, Content::kHammerImpactSeconds, 0.03);
    EXPECT_EQ(fired[1].first, "EventOnEndSmash");
    EXPECT_NEAR(fired[1].second - start, Content::kHammerStrikeSeconds, 0.03);
    EXPECT_FALSE(animator->GetBool("smash")) << "the controller clears it at the end";
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
}

TEST_F(LevelSetHammerTest, AtTheImpactTheHeadComesDownBetweenTheProbesOnTheirWayToTheMiddle) {
    set.hammer->SetActive(true);
    Engine::Animator* animator = hammer->animator.Get();
    animator->SetBool("smash", true);
    // The start point is a fraction of the clip, so the impact time is divided by the strike's
    // length. The zero-length update then applies that pose without moving time on.
    animator->Play("Strike", Content::kHammerImpactSeconds / Content::kHammerStrikeSeconds);
    animator->Update(0.0f);
    GameObject* model = hammer->listSkinHammer.front().Get();
    // The strike anchor is in the model's own space; transforming it gives the head's world
    // position in the current pose.
    const glm::vec3 head =
        model->transform()->TransformPoint(Content::BuildHammer(0).anchors.at("strike"));
    const glm::vec3 up = hammer->startPosUp->position();
    const glm::vec3 down = hammer->startPosDown->position();
    const glm::vec3 middle = set.hammerAnchor->position();
    // Between the two rays in height, and inside the span they sweep towards the middle.
    EXPECT_LT(head.y, up.y);
    EXPECT_GT(head.y, down.y);
    const glm::vec3 along = glm::normalize(hammer->endPosUp->position() - up);
    // As the direction has unit length, t is how far along the sweep the head lies, in world
    // units. Zero is the upper start point and the full distance is the upper end point.
    const float t = glm::dot(head - up, along);
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, glm::distance(up, hammer->endPosUp->position()));
    // The rays reach past the middle to the far side.
    const glm::vec3 toEnd = hammer->endPosUp->position() - up;
    EXPECT_GT(glm::dot(middle - up, glm::normalize(toEnd)), 0.0f);
    // The sweep must run more than 2.5 units beyond the distance from its start to the middle, so
    // that it also meets pieces on the far side.
    EXPECT_GT(glm::length(toEnd), glm::distance(up, middle) + 2.5f);
}

TEST_F(LevelSetHammerTest, EveryRelicFitsInsideItsRock) {
    const auto& levels = Content::LevelCatalogue()->listItemCollection;
    int rocks = 0;
    for (const ItemCollectionInfo& record : levels) {
        // Levels without a rock have nothing to fit and do not count towards the total checked at
        // the end.
        if (record.rockType == RockType::None) {
            continue;
        }
        SCOPED_TRACE(record.nameItem);
        ++rocks;
        GameObject* rockObject = nullptr;
        GameObject* item = nullptr;
        {
            Engine::World::BuildScope scope(Engine::World::Current());
            rockObject = Engine::Instantiate(*Template(record.rockType));
            rockObject->transform()->SetPosition({30.0f, 0.0f, 0.0f});
            rockObject->transform()->SetLocalScale(glm::vec3(ScaleOf(record.rockType)));
            item = Engine::Instantiate(*record.itemWash,
                                       rockObject->GetComponent<EggController>()->ItemHolder());
            // The rays below use mask 1, which takes in layer 0 alone, so an item on layer 2
            // cannot be hit from inside itself.
            item->SetLayer(2);  // out of the rays' way
        }
        const Engine::Bounds b = item->GetComponent<Engine::MeshFilter>()->mesh()->bounds();
        const float washing = Content::WashItemScale(record.id);
        // The item is a grandchild of a scaled rock, so its world scale is what matters: more than
        // half its washing scale, but below the whole.
        EXPECT_GT(item->transform()->lossyScale().x, 0.5f * washing) << "shown a little smaller";
        EXPECT_LT(item->transform()->lossyScale().x, washing);
        const glm::vec3 center = item->transform()->TransformPoint(b.center);
        // From the item's middle, the rock's inner wall lies beyond every corner of the item.
        for (const glm::vec3& corner : Corners(b)) {
            const glm::vec3 world = item->transform()->TransformPoint(corner);
            const auto hit = Engine::Physics::Raycast(center, world - center, 10.0f, 1u);
            ASSERT_TRUE(hit.has_value()) << "the rock closes around the item";
            // A hit nearer than the corner would mean the item pokes through the wall. For a
            // corner 0.8 from the centre, the wall must be met beyond 0.8.
            EXPECT_GT(hit->distance, glm::distance(center, world));
        }
        // Each rock is placed at the same spot, so this one has to go at once or its walls would
        // catch the next rock's rays.
        Engine::World::Current().DestroyImmediate(rockObject);
    }
    // Keeps the loop from passing on an empty selection; it changes when the catalogue gains or
    // loses a rock level.
    EXPECT_EQ(rocks, 6);
}

TEST_F(LevelSetHammerTest, ArmedInFrontOfAShatteredRockTheHammerBreaksAPiece) {
    const ItemCollectionInfo& record = Content::LevelCatalogue()->listItemCollection[5];
    EggController* rock = ShatteredRock(record);
    rock->SetActiveRigid(true);
    ASSERT_TRUE(rock->fractureBody->Demolish());
    // Taken after the rock shatters and before the hammer is armed, as the baseline for the count
    // below.
    const std::size_t pieces = rock->fractureBody->fragmentObjects().size();
    set.hammer->SetActive(true);
    hammer->SetCanCheck(true);
    // Waits at most 90 steps, 1.5 s, and stops at the first crack, before a second strike could
    // change the counts.
    ASSERT_TRUE(test.StepUntil([&] { return hammer->currCrackCount == 1; }, 90, kDt));
    std::size_t kept = 0;
    for (const auto& piece : rock->fractureBody->fragmentObjects()) {
        // A piece on its way out can still be listed, so both empty entries and those being
        // destroyed are left out.
        kept += piece && !piece->isDestroying() ? 1 : 0;
    }
    EXPECT_EQ(kept, pieces - 1);
    std::size_t flying = 0;
    for (GameObject* object : test.world().AllGameObjects()) {
        flying += object->layer() == kFlyingPieceLayer ? 1 : 0;
    }
    // One broken piece is expected to leave at least two smaller ones on the flying layer.
    EXPECT_GE(flying, 2u);
}

TEST_F(LevelSetHammerTest, TheSmashingViewShowsTheWholeRockAndTheHammerHead) {
    for (RockType type : {RockType::Square, RockType::Vertical, RockType::Horizontal}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameObject* rockObject = nullptr;
        {
            Engine::World::BuildScope scope(Engine::World::Current());
            rockObject = Engine::Instantiate(*Template(type), set.eggHolder);
            rockObject->transform()->SetLocalScale(glm::vec3(ScaleOf(type)));
        }
        set.eggHolder->SetPosition(set.smashEggPos->position());
        set.hammer->SetActive(true);
        set.ApplyCameraPose(set.smashPose);
        const Engine::Bounds b = rockObject->GetComponent<Engine::MeshFilter>()->mesh()->bounds();
        // Across the rock's extent, as the turntable may have left it at any turn.
        const float reach = std::max(b.extents.x, b.extents.z) * ScaleOf(type);
        const glm::vec3 base = rockObject->transform()->position();
        const float height = b.max().y * ScaleOf(type);
        const glm::vec3 head = hammer->listSkinHammer.front()->transform()->TransformPoint(
            Content::BuildHammer(0).anchors.at("strike"));
        // Left, right, top and hammer head are the points that would leave the frame first.
        // Viewport coordinates run from 0 to 1, and the height checks keep a margin of 0.05 at
        // both ends.
        for (const glm::vec3& point :
             {base + glm::vec3(-reach, 0.0f, 0.0f), base + glm::vec3(reach, 0.0f, 0.0f),
              base + glm::vec3(0.0f, height, 0.0f), head}) {
            const glm::vec3 v = set.mainCamera->WorldToViewportPoint(point);
            EXPECT_GT(v.x, 0.0f);
            EXPECT_LT(v.x, 1.0f);
            EXPECT_GT(v.y, 0.05f);
            EXPECT_LT(v.y, 0.95f);
        }
        // Removed before the next type so that two rocks never share the egg holder.
        Engine::World::Current().DestroyImmediate(rockObject);
    }
}

}  // namespace
