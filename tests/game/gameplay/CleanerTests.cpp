#include "game/gameplay/Cleaner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/BubbleController.h"
#include "game/gameplay/BubblePool.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayLevelFixture.h"
#include "game/home/SetItemColor.h"

namespace {

using Engine::GameObject;

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

using namespace GameplayTest;

std::vector<MaterialRef> Look(int record, const std::string& look) {
    auto material = std::make_shared<Engine::Material>();
    // The name carries both record and look, such as "1/bubble", so a test can tell from one
    // string which level's material is shown.
    material->name = std::to_string(record) + "/" + look;
    return {material};
}

// Stands in for the gun's controller: each frame it paints at `point` while spraying and pauses
// the near-win countdown otherwise. Made before the cleaner, so it runs first, as the gun does.
class Sprayer : public Engine::Component {
public:
    Cleaner* cleaner = nullptr;
    bool spraying = false;
    glm::vec3 point{0.0f};

protected:
    // One of the two calls is made in each frame. Leaving out the second would keep the countdown
    // flag set while nothing is sprayed, and the cleaner would go on counting down.
    void Update() override {
        if (spraying) {
            cleaner->ColorVertecis(point);
        } else {
            cleaner->CheckDoneCountdownWin();
        }
    }
};

class CleanerTest : public ::testing::Test {
protected:
    void SetUp() override {
        level = std::make_unique<LevelFixture>(
            Catalogue(kCleanPercent, [](int i, ItemCollectionInfo& record) {
                record.listDirtyMat = Look(i, "dirty");
                record.listDoneMat = Look(i, "done");
                record.listBubbleMat = Look(i, "bubble");
            }));
        data = level->data;
        flow = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The tests hand the flow its target themselves: its own level set-up (at Start) stays
        // out of the way.
        flow->SetEnabled(false);
        GameObject* gun = GameObject::Create("Gun");
        sprayer = gun->AddComponent<Sprayer>();
        cleaner = gun->AddComponent<Cleaner>();
        sprayer->cleaner = cleaner;
    }

    // The level's item: a point cloud (local units) with a look switcher, as the flow's target.
    GameObject* MakeItem(const std::vector<glm::vec3>& vertices) {
        GameObject* item = GameObject::Create("Item");
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->SetVertices(vertices);
        item->AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
        item->AddComponent<Engine::MeshRenderer>()->SetMaterials(Look(99, "start"));
        auto* looks = item->AddComponent<SetItemColor>();
        // Keeps the item on its "99/start" material until a pass ends, so a changed name in Shown
        // proves that the cleaner switched the look.
        looks->setStartColor = false;
        // The id is read here, once, so the level must be set before the item is made.
        looks->id = data->CurrentLevel();
        flow->targetObject = item;
        return item;
    }

    // Plays level `level` with an item of `vertices` and prepares it as the rock flow does.
    GameObject* StartLevel(int level, const std::vector<glm::vec3>& vertices) {
        // The order matters: MakeItem copies the current level into the look switcher, and the
        // set-up then works on the target that MakeItem handed to the flow.
        data->SetCurrentLevel(level);
        GameObject* item = MakeItem(vertices);
        cleaner->SetupTargetObject();
        return item;
    }

    // `count` of 1000 vertices at the origin, the others far away: one paint at the origin
    // cleans exactly count / 1000.
    static std::vector<glm::vec3> Cluster(int count) {
        // At 50 units the remaining vertices are far outside both washing radii, 1.0 and 1.5, so
        // they stay red.
        std::vector<glm::vec3> vertices(1000, glm::vec3(50.0f, 0.0f, 0.0f));
        std::fill_n(vertices.begin(), count, glm::vec3(0.0f));
        return vertices;
    }

    std::string Shown() const {
        const auto& materials =
            flow->targetObject->GetComponent<Engine::MeshRenderer>()->materials();
        // Gives "none" for an empty list or a null first material, so a failed check prints a name
        // instead of crashing.
        return materials.empty() || !materials[0] ? "none" : materials[0]->name;
    }

    std::span<const glm::vec4> MeshColors() const {
        // This is a view into the mesh's own colours and not a copy, so it is fetched anew for
        // each check: set-up may replace the mesh.
        return flow->targetObject->GetComponent<Engine::MeshFilter>()->mesh()->colors();
    }

    Engine::Testing::TestWorld test;
    std::unique_ptr<LevelFixture> level;
    GameData* data = nullptr;
    GameManager* flow = nullptr;
    Sprayer* sprayer = nullptr;
    Cleaner* cleaner = nullptr;
};

// Records every OnClean value while alive.
struct CleanRecorder {
    CleanRecorder() { Cleaner::OnClean += listener; }
    ~CleanRecorder() { Cleaner::OnClean -= listener; }
    std::vector<float> values;
    // Kept as a member so that the same callback object is added and later removed. It is
    // initialised before the constructor body runs, and it captures this, so a recorder has to
    // stay where it was created.
    Engine::Callback<void(float)> listener{[this](float value) { values.push_back(value); }};
};

// Counts the level flow's end-of-washing notices while alive.
struct GameOverRecorder {
    GameOverRecorder() { GameManager::OnGameOver += listener; }
    ~GameOverRecorder() { GameManager::OnGameOver -= listener; }
    int count = 0;
    // The argument of the notice is ignored, since the tests only ask how often a pass ended the
    // level.
    Engine::Callback<void(int)> listener{[this](int) { ++count; }};
};

TEST_F(CleanerTest, SetupGivesTheItemItsOwnRedMeshAndPublishesIt) {
    data->SetCurrentLevel(kPlain);
    GameObject* item = MakeItem({{0, 0, 0}, {1, 0, 0}});
    auto* filter = item->GetComponent<Engine::MeshFilter>();
    const std::shared_ptr<Engine::Mesh> shared = filter->mesh();  // a second holder: an asset
    cleaner->timeWinCountdown = 0.5f;

    cleaner->SetupTargetObject();

    EXPECT_EQ(cleaner->taregtObject.Get(), item);
    ASSERT_NE(filter->mesh(), shared) << "a shared mesh is copied before it is painted";
    EXPECT_TRUE(shared->colors().empty()) << "the asset is left alone";
    EXPECT_EQ(cleaner->paint().mesh(), filter->mesh());
    EXPECT_EQ(std::vector<glm::vec4>(MeshColors().begin(), MeshColors().end()),
              std::vector<glm::vec4>(2, kRed));
    EXPECT_EQ(flow->state.colors, std::vector<glm::vec4>(2, kRed));
    EXPECT_EQ(cleaner->timeWinCountdown, 3.0f);

    // Set up again on the mesh it already owns: no further copy.
    const Engine::Mesh* own = filter->mesh().get();
    cleaner->SetupTargetObject();
    EXPECT_EQ(filter->mesh().get(), own);
}

TEST_F(CleanerTest, PaintMeasuresWorldDistancesAndCountsGreenAboveZeroPointEight) {
    // Scaled by 2 and moved: local x 0.25 is half a radius away in the world, 0.5 is exactly one.
    GameObject* item = StartLevel(kPlain, {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0, 0.75f, 0}});
    item->transform()->SetPosition({2.0f, 1.0f, 0.0f});
    item->transform()->SetLocalScale(glm::vec3(2.0f));
    CleanRecorder onClean;

    cleaner->ColorVertecis({2.0f, 1.0f, 0.0f});

    const std::vector<glm::vec4> expected = {
        {0.0f, 1.0f, 0.0f, 1.0f},  // at the hit point: pure green at once
        {0.5f, 0.5f, 0.0f, 1.0f},  // halfway: blended by 1 - d / r
        kRed,                      // exactly at the radius: not painted
        kRed,
    };
    EXPECT_EQ(std::vector<glm::vec4>(MeshColors().begin(), MeshColors().end()), expected);
    EXPECT_EQ(flow->state.colors, expected);
    EXPECT_EQ(onClean.values, std::vector<float>{0.25f}) << "only green above 0.8 counts";
    EXPECT_EQ(Cleaner::clean, 0.25f);
    EXPECT_FLOAT_EQ(Cleaner::CleanLevel(), 0.25f + (1.0f - 0.8f));
}

TEST_F(CleanerTest, MudPlaysAtTheHitPointOnlyWhereDirtIsHit) {
    GameObject* effect = GameObject::Create("Mud");
    auto* mud = effect->AddComponent<Engine::ParticleSystem>();
    // Stopped first, so that playing later can only come from a paint.
    mud->Stop();
    cleaner->mudParticles = mud;
    StartLevel(kPlain, {{0, 0, 0}, {0.5f, 0, 0}});

    // The nearest vertex is 2.5 away, beyond the radius of 1.
    cleaner->ColorVertecis({3.0f, 0.0f, 0.0f});  // nothing within the radius
    EXPECT_FALSE(mud->isPlaying());
    // This hit leaves the first vertex with red 0 and the second, half a radius away, with red
    // 0.5.
    cleaner->ColorVertecis({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(mud->isPlaying());
    EXPECT_EQ(effect->transform()->position(), glm::vec3(0.0f));

    // Both vertices are now under 0.9 red: spraying them again flings no mud.
    mud->Stop();
    cleaner->ColorVertecis({0.1f, 0.0f, 0.0f});
    EXPECT_FALSE(mud->isPlaying());
}

TEST_F(CleanerTest, NearWinStartsAboveNinetyFivePercentOfTheThresholdAndTheThresholdEndsThePass) {
    struct Case {
        int cleanVertices;  // of 1000, cleanPercent 0.8
        bool countdown;
        bool ended;
    };
    const Case cases[] = {
        {750, false, false},  // 0.75 / 0.8 = 0.9375
        {761, true, false},   // 0.761 / 0.8 = 0.95125
        {799, true, false},
        {800, false, true},  // the threshold itself: the finished look at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleanVertices);
        StartLevel(kPlain, Cluster(c.cleanVertices));
        flow->state.isGameOver = false;
        GameOverRecorder gameOvers;
        cleaner->ColorVertecis(glm::vec3(0.0f));
        EXPECT_EQ(gameOvers.count, c.ended ? 1 : 0);
        EXPECT_FLOAT_EQ(Cleaner::clean, static_cast<float>(c.cleanVertices) / 1000.0f);
        EXPECT_EQ(cleaner->countdownWin, c.countdown);
        EXPECT_EQ(cleaner->timeWinCountdown, 3.0f) << "the countdown runs in Update, not here";
        EXPECT_EQ(Shown(), c.ended ? "1/done" : "99/start");
    }
    EXPECT_FLOAT_EQ(Cleaner::CleanLevel(), 1.0f);
}

TEST_F(CleanerTest, ThreeSecondsOfSprayingNearTheThresholdEndThePassAcrossABreak) {
    StartLevel(kPlain, Cluster(761));
    constexpr double dt = 0.25;
    sprayer->spraying = true;
    test.Step(8, dt);  // 2 s
    EXPECT_TRUE(cleaner->countdownWin);
    EXPECT_EQ(cleaner->timeWinCountdown, 1.0f);

    sprayer->spraying = false;  // off the item: paused, not reset
    test.Step(4, dt);
    EXPECT_FALSE(cleaner->countdownWin);
    EXPECT_EQ(cleaner->timeWinCountdown, 1.0f);
    EXPECT_EQ(Shown(), "99/start");

    sprayer->spraying = true;
    test.Step(3, dt);  // 2.75 s in all
    EXPECT_EQ(Shown(), "99/start");
    EXPECT_EQ(cleaner->timeWinCountdown, 0.25f);
    test.Step(1, dt);  // 3 s
    EXPECT_EQ(Shown(), "1/done");
    EXPECT_FALSE(cleaner->countdownWin);
}

TEST_F(CleanerTest, RockLevelsAndLevelThreeWashWithTheWideRadius) {
    struct Case {
        int level;
        float radius;
    };
    const Case cases[] = {{kPlain, 1.0f}, {kFoam, 1.0f}, {kRock, 1.5f}, {kThird, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The second vertex, at 1.2, lies between the two radii, so whether it changes colour
        // tells which one was used.
        StartLevel(c.level, {{0, 0, 0}, {1.2f, 0, 0}});
        EXPECT_EQ(cleaner->cleaningRadius, c.radius);
        cleaner->ColorVertecis(glm::vec3(0.0f));
        EXPECT_EQ(MeshColors()[1] != kRed, c.radius > 1.2f) << "a vertex 1.2 away";
    }
}

TEST_F(CleanerTest, OnGameStartPreparesTheItemOfLevelsWithoutARock) {
    struct Case {
        int level;
        bool prepared;
    };
    for (const Case c : {Case{kPlain, true}, Case{kRock, false}}) {
        SCOPED_TRACE(c.level);
        data->SetCurrentLevel(c.level);
        GameObject* item = MakeItem({{0, 0, 0}});
        GameManager::OnGameStart.Invoke();
        // On the rock level the start event leaves the cleaner with the item of the earlier row,
        // since rock levels are set up by a separate call.
        EXPECT_EQ(cleaner->taregtObject.Get() == item, c.prepared);
    }
    // A disabled cleaner no longer listens.
    cleaner->SetEnabled(false);
    data->SetCurrentLevel(kPlain);
    MakeItem({{0, 0, 0}});
    GameManager::OnGameStart.Invoke();
    // The flow has a new item, but the cleaner still holds an older target because the event no
    // longer reaches it.
    EXPECT_NE(cleaner->taregtObject.Get(), flow->targetObject.Get());
}

TEST_F(CleanerTest, AFoamLevelIsWashedTwiceFoamThenWater) {
    StartLevel(kFoam, Cluster(800));
    sprayer->point = glm::vec3(0.0f);
    GameOverRecorder gameOvers;

    cleaner->ColorVertecis(glm::vec3(0.0f));  // the foam pass reaches the threshold
    EXPECT_EQ(gameOvers.count, 0) << "the foam pass does not end the level";
    EXPECT_EQ(flow->state.step, 1);
    EXPECT_EQ(Shown(), "2/bubble");
    EXPECT_EQ(cleaner->paint().cleanCount(), 0u);
    EXPECT_EQ(Cleaner::clean, 0.0f) << "the water pass counts from nothing";
    EXPECT_EQ(std::vector<glm::vec4>(MeshColors().begin(), MeshColors().end()),
              std::vector<glm::vec4>(1000, kRed));
    EXPECT_EQ(flow->state.colors, std::vector<glm::vec4>(1000, kRed));

    cleaner->ColorVertecis(glm::vec3(0.0f));  // the water pass
    EXPECT_EQ(flow->state.step, 0);
    EXPECT_EQ(Shown(), "2/done");
    EXPECT_EQ(gameOvers.count, 1) << "the water pass ends the level, once";
    // The cleaner reports its passes; the flow switches the gun (there is none here).
    EXPECT_FALSE(test.log().Contains(Engine::LogLevel::Error, "is Null"));
}

TEST_F(CleanerTest, AFoamPassEndedByTheCountdownLeavesTheWaterPassItsRemainingTime) {
    StartLevel(kFoam, Cluster(761));
    sprayer->spraying = true;
    test.Step(12, 0.25);  // 3 s: the foam pass ends
    EXPECT_EQ(flow->state.step, 1);
    EXPECT_EQ(Shown(), "2/bubble");
    EXPECT_FALSE(cleaner->countdownWin);
    // The water pass is near the threshold at its first paint; the time already ran out.
    test.Step(1, 0.25);
    EXPECT_EQ(flow->state.step, 0);
    EXPECT_EQ(Shown(), "2/done");
}

TEST_F(CleanerTest, DoneWashCollectsOrdinaryItemsOnly) {
    struct Case {
        int level;
        bool collected;
    };
    const Case cases[] = {{kPlain, true},    {kThird, true}, {kRock, false},
                          {kSpecial, false}, {kGift, false}, {kDecor, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        data->SetCurrentLevel(c.level);
        // The collected list grows across the rows, but each row uses a different level, so an
        // earlier entry cannot satisfy a later check.
        Halvek::EventDispatcher::PostEvent(Halvek::EventID::DoneWash);
        const auto& collected = data->ListItemCollectedID();
        EXPECT_EQ(std::find(collected.begin(), collected.end(), c.level) != collected.end(),
                  c.collected);
    }
    // Disabled, the cleaner drops every DoneWash listener.
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::DoneWash,
                                              [](Engine::Component*, const std::any&) {});
    cleaner->SetEnabled(false);
    // The empty listener above was not registered by the cleaner, so a count of zero shows that
    // disabling clears the whole event and not just the cleaner's own entry. Other listeners to
    // DoneWash are lost with it.
    EXPECT_EQ(Halvek::EventDispatcher::ListenerCount(Halvek::EventID::DoneWash), 0u);
}

// The indexed cleaner against the all-vertex form: a ball of vertices on a turning turntable,
// scaled unevenly, sprayed at random spots near its surface frame after frame.
TEST_F(CleanerTest, PaintsExactlyAsWalkingEveryVertexOnATurningScaledItem) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<glm::vec3> vertices;
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 direction{unit(random), unit(random), unit(random)};
        vertices.push_back(glm::normalize(direction + glm::vec3(1e-3f)) * 4.0f);
    }
    GameObject* turntable = GameObject::Create("Turntable");
    turntable->transform()->SetPosition({0.3f, 1.6f, -0.2f});
    data->SetCurrentLevel(kWhole);
    GameObject* item = MakeItem(vertices);
    item->transform()->SetParent(turntable->transform(), false);
    item->transform()->SetLocalScale({1.3f, 0.9f, 1.1f});
    item->transform()->SetLocalPosition({0.1f, 0.5f, 0.0f});
    cleaner->SetupTargetObject();
    std::vector<glm::vec4> reference(vertices.size(), kRed);
    CleanRecorder onClean;

    for (int frame = 0; frame < 240; ++frame) {
        SCOPED_TRACE(frame);
        turntable->transform()->SetLocalEulerAngles({0.0f, 5.0f * static_cast<float>(frame), 0.0f});
        const glm::mat4& placement = item->transform()->localToWorldMatrix();
        const glm::vec3 aim = vertices[static_cast<std::size_t>(random() % vertices.size())];
        const glm::vec3 jitter{unit(random), unit(random), unit(random)};
        const glm::vec3 hit = glm::vec3(placement * glm::vec4(aim, 1.0f)) + 0.3f * jitter;
        cleaner->ColorVertecis(hit);
        const VertexPaint::Result expected =
            VertexPaint::PaintAllVertices(vertices, reference, placement, hit, 1.0f);
        ASSERT_EQ(0, std::memcmp(MeshColors().data(), reference.data(),
                                 reference.size() * sizeof(glm::vec4)));
        ASSERT_EQ(0, std::memcmp(flow->state.colors.data(), reference.data(),
                                 reference.size() * sizeof(glm::vec4)));
        ASSERT_EQ(Cleaner::clean, expected.cleanFraction);
        ASSERT_EQ(onClean.values.back(), expected.cleanFraction);
        test.Step();
    }
    EXPECT_GT(Cleaner::clean, 0.3f) << "the sprays reached much of the item";
    EXPECT_LT(Cleaner::clean, 0.95f) << "and stayed short of the near-win";
}

class CleanerBubbleTest : public CleanerTest {
protected:
    void SetUp() override {
        // The base builds the level, the flow and the gun first, and the pool is then added to the
        // same world.
        CleanerTest::SetUp();
        TestBubbles::MakeBubblePool(4);
    }

    // The bubbles standing on the item, by position.
    std::vector<glm::vec3> Bubbles() const {
        std::vector<glm::vec3> positions;
        for (Engine::Transform* child : flow->targetObject->transform()->children()) {
            // Both tests are needed: the item may have other children, and a bubble that has been
            // put away is inactive and must not count.
            if (child->GetComponent<BubbleController>() && child->gameObject()->activeSelf()) {
                positions.push_back(child->position());
            }
        }
        return positions;
    }
};

TEST_F(CleanerBubbleTest, BubblesKeepTheirSpacingAndStayOnTheItem) {
    GameObject* item = StartLevel(kFoam, {{0, 0, 0}});
    item->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    const glm::vec3 a{0.0f, 2.0f, -0.5f};

    // No frame is stepped in this test, so the bubbles do not age, fade or leave the item between
    // the checks.
    cleaner->SpawnBubble(a);
    ASSERT_EQ(Bubbles(), std::vector<glm::vec3>{a});
    // The item has no other children, so child 0 is the bubble just spawned.
    Engine::Transform* first = item->transform()->GetChild(0);
    EXPECT_GE(first->localScale().x, 0.5f);
    EXPECT_LE(first->localScale().x, 0.99f);
    EXPECT_EQ(first->localScale(), glm::vec3(first->localScale().x)) << "uniform";
    EXPECT_EQ(cleaner->tempBubblePos, a);

    const glm::vec3 b = a + glm::vec3(0.5f, 0.0f, 0.0f);
    // At 0.5 from the first this one is allowed, and it becomes the last position. The next
    // attempt is 0.35 from it but only 0.15 from the first, so it is refused by the search for
    // nearby bubbles.
    cleaner->SpawnBubble(b);
    // Far from the last bubble but next to the first one (within 0.2 of its collider).
    cleaner->SpawnBubble(a + glm::vec3(0.15f, 0.0f, 0.0f));
    // This point is 0.3 from the first bubble. Its trigger radius is at most 0.06, which leaves a
    // gap of at least 0.24, above the 0.2 that is kept free.
    const glm::vec3 d = a + glm::vec3(0.0f, 0.3f, 0.0f);
    cleaner->SpawnBubble(d);
    EXPECT_EQ(Bubbles(), (std::vector<glm::vec3>{a, b, d}));
    EXPECT_EQ(cleaner->listBubblePos, (std::vector<glm::vec3>{a, b, d}));

    // The item turns: its bubbles turn with it.
    item->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // Half a turn about the vertical axis through the item takes z from -0.5 to 0.5, which happens
    // only if the bubble is the item's child.
    EXPECT_NEAR(first->position().z, 0.5f, 1e-5f);

    // Without bubbles to find, only the distance to the last one counts: 0.2 is not enough.
    cleaner->bubbleLayer = 0;
    // A copy, because a successful spawn overwrites tempBubblePos and both attempts below are
    // measured from the same point.
    const glm::vec3 last = cleaner->tempBubblePos;
    cleaner->SpawnBubble(last + glm::vec3(0.2f, 0.0f, 0.0f));
    EXPECT_EQ(cleaner->listBubblePos.size(), 3u);
    // The distance must be strictly greater than 0.2, so 0.21 passes where 0.2 did not.
    cleaner->SpawnBubble(last + glm::vec3(0.21f, 0.0f, 0.0f));
    EXPECT_EQ(cleaner->listBubblePos.size(), 4u);
}

TEST_F(CleanerBubbleTest, NoBubblesInTheWaterPass) {
    StartLevel(kFoam, {{0, 0, 0}});
    flow->state.step = 1;
    cleaner->SpawnBubble({0.0f, 2.0f, -0.5f});
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_TRUE(cleaner->listBubblePos.empty());
}

}  // namespace
