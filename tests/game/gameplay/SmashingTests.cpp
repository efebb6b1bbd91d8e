/*
 * Drives the hammer phase of a level frame by frame in a hand-built test world: rays find a piece,
 * an animation event breaks it, and the eleventh strike frees the item inside. The base fixture
 * wires camera, turntable, level and hammer, and the derived fixtures add pointer drags and
 * tappable shells. State is set directly on components, then the world is stepped, because
 * strikes, tweens, physics and delayed popups advance with simulated time. Expected values follow
 * from the positions, scales and times chosen in the set-up, so changing one there shifts the
 * checks that depend on it.
 */
#include "game/gameplay/Smashing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Fracture/ShellFracture.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Platform/Haptics.h"
#include "engine/Platform/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayLevelFixture.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/home/HomeManager.h"

namespace {

using Engine::GameObject;
using Engine::Transform;

// Step limits convert through this: 60 steps are 1 s and 120 steps are 2 s.
constexpr double kDt = 1.0 / 60.0;
// The strike clip of the fixture's hammer: impact and end (seconds).
constexpr float kImpact = 0.1f;
constexpr float kStrikeEnd = 0.2f;

// The smash flag drives both transitions, so the machine stays in Strike until the flag is cleared
// again. The clip's events carry the impact and the end of the strike by name; renaming one here
// would cut the hammer off from its animation.
std::shared_ptr<const Engine::AnimatorController> StrikeMachine() {
    auto strike = std::make_shared<Engine::AnimationClip>("Strike");
    strike->Event(kImpact, "EventOnSmash").Event(kStrikeEnd, "EventOnEndSmash");
    auto machine = std::make_shared<Engine::AnimatorController>("Hammer");
    machine->AddBool("smash");
    machine->AddState("Idle");
    machine->AddState("Strike", strike);
    machine->AddTransition("Idle", "Strike").If("smash");
    machine->AddTransition("Strike", "Idle").IfNot("smash");
    return machine;
}

// The position is local to the parent; with a null parent it is the world position.
Transform* Point(const char* name, Transform* parent, glm::vec3 position) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(position);
    return t;
}

// A level in its hammer phase seen by a camera down +z, and a hammer whose two probe rays run
// along +z through the origin, 0.3 above and below it.
class SmashingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The haptic records are static and would otherwise carry pulses over from an earlier
        // test, upsetting the exact pulse counts below.
        Engine::Haptics::ClearRecords();
        // A rock level on the small turntable.
        catalogue = std::make_unique<GameplayTest::LevelFixture>();
        catalogue->data->SetCurrentLevel(GameplayTest::kRock);
        Engine::World::BuildScope scope(Engine::World::Current());
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera->AddComponent<Engine::Camera>();

        GameObject* podium = GameObject::Create("SmallPodium");
        turntable = podium->AddComponent<PlayerMovement>();
        turntable->rotateObject = Point("RotateObject", podium->transform(), {0.0f, -2.0f, 4.0f});
        // Starts off so that the freed item's arrival can be seen to switch it on.
        turntable->autoRotate = false;

        // The camera rig at the smashing view, to go back to the level view.
        auto* home = GameObject::Create("HomeManager")->AddComponent<HomeManager>();
        home->SetEnabled(false);  // its scene start stays out of the way
        // The rig starts at z -6 and the level view is at z -12, so half way back is z -9, which
        // the item test checks.
        cameraRig = Point("CameraRig", nullptr, {0.0f, 1.0f, -6.0f});
        home->camControl = cameraRig;
        home->camGameplayPos = Point("CamGameplayPos", nullptr, {0.0f, 3.0f, -12.0f});

        GameObject* levelObject = GameObject::Create("GameManager");
        level = levelObject->AddComponent<GameManager>();
        // The fixture sets the level's hammer phase up itself: the flow's own level set-up (at
        // Start) stays out of the way.
        level->SetEnabled(false);
        level->smallPodium = turntable;
        level->crackHolder = Point("CrackHolder", nullptr, glm::vec3(0.0f));
        level->itemHolder = Point("ItemHolder", nullptr, glm::vec3(0.0f, -3.0f, 0.0f));
        level->itemHolder->SetLocalScale(glm::vec3(0.5f));  // the rock holds it small
        level->isSmashingEgg = true;
        // Under the holder's 0.5 scale the item has a world scale of 0.5 while its local scale
        // stays 1; growing back to its own size therefore means going from 0.5 to 1.
        item = Point("Item", level->itemHolder.Get(), glm::vec3(0.0f));

        GameObject* root = GameObject::Create("Hammer");
        hammer = root->AddComponent<HammerController>();
        animator = root->AddComponent<Engine::Animator>();
        animator->SetController(StrikeMachine());
        hammer->animator = animator;
        // The rays run from z -3 to z 3, so a test piece must lie in that span, and at y 0.3 or
        // -0.3, to be found. These points hang on the root and not on the pivot, so turning the
        // pivot leaves the rays where they are.
        hammer->startPosUp = Point("StartPosUp", root->transform(), {0.0f, 0.3f, -3.0f});
        hammer->endPosUp = Point("EndPosUp", root->transform(), {0.0f, 0.3f, 3.0f});
        hammer->startPosDown = Point("StartPosDown", root->transform(), {0.0f, -0.3f, -3.0f});
        hammer->endPosDown = Point("EndPosDown", root->transform(), {0.0f, -0.3f, 3.0f});
        hammer->dirAddForcePos = Point("DirAddForcePos", root->transform(), {0.0f, 0.0f, 5.0f});
        pivot = Point("HammerHolder", root->transform(), glm::vec3(0.0f));
        // This yaw is the rest the drag limits are measured from: 45 degrees either way gives the
        // range 0 to 90.
        pivot->SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
        pivot->gameObject()->AddComponent<HammerMovement>();
    }

    // A piece kept in place on the hittable layer, as the fracture hook leaves it.
    GameObject* Slab(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject* slab = GameObject::Create(name, level->crackHolder.Get());
        slab->transform()->SetPosition(position);
        const auto box = Engine::Primitives::Box(size);
        auto* body = slab->AddComponent<Engine::FractureBody>();
        body->mesh = box;
        body->pieceCount = 3;
        // Inactive keeps the piece hanging in place until a strike breaks it; a falling piece
        // would leave the ray before the hammer came round to it.
        body->SetSimulationType(Engine::FractureSimulation::Inactive);
        // The collider shares the box with the fracture body, so the ray meets the same shape that
        // breaks.
        slab->AddComponent<Engine::MeshCollider>()->SetSharedMesh(box);
        // The chips of a broken slab go through the same hook as the chips of a real rock.
        body->onFragmentCreated +=
            [](GameObject& piece) { CrackFragment::OnFragmentCreated(piece, nullptr); };
        slab->AddComponent<CrackFragment>();
        slab->SetLayer(kCrackPieceLayer);
        return slab;
    }

    static bool Broken(GameObject* slab) {
        // Takes a raw pointer, so ask right after the strike: a struck piece is marked for
        // destruction and is gone a few steps later.
        return slab->GetComponent<Engine::FractureBody>()->demolished();
    }

    // Steps until the hammer's count reaches `count`; false when it takes longer than 2 s.
    bool StepToStrike(int count) {
        // Reaching or passing the count both succeed, which is why tests that need an exact count
        // compare it afterwards.
        return test.StepUntil([&] { return hammer->currCrackCount >= count; }, 120, kDt);
    }

    // Declared first so that it is built before the other members and destroyed after them. The
    // raw pointers below refer to objects of this world and are not deleted by the fixture.
    Engine::Testing::TestWorld test;
    std::unique_ptr<GameplayTest::LevelFixture> catalogue;
    GameManager* level = nullptr;
    HammerController* hammer = nullptr;
    Engine::Animator* animator = nullptr;
    Transform* pivot = nullptr;
    Transform* item = nullptr;
    PlayerMovement* turntable = nullptr;
    Transform* cameraRig = nullptr;
};

TEST_F(SmashingTest, WhenBothRaysHitOneStrikeBreaksTheUpRaysPieceOnly) {
    // The box is 0.3 high around y 0.3, so it spans 0.15 to 0.45 and the down ray at -0.3 misses
    // it. The lower slab mirrors this, giving each ray a piece of its own.
    GameObject* upper = Slab("Upper", {0.0f, 0.3f, 0.0f}, {1.0f, 0.3f, 0.3f});
    GameObject* lower = Slab("Lower", {0.0f, -0.3f, 0.0f}, {1.0f, 0.3f, 0.3f});
    hammer->SetCanCheck(true);

    // The flag is raised before the impact event, so both hit results can be read while the pieces
    // are still whole.
    ASSERT_TRUE(test.StepUntil([&] { return animator->GetBool("smash"); }, 60, kDt));
    EXPECT_TRUE(hammer->isHitUp);
    EXPECT_TRUE(hammer->isHitDown);
    ASSERT_TRUE(StepToStrike(1));
    EXPECT_EQ(hammer->currCrackCount, 1);
    EXPECT_TRUE(Broken(upper));
    EXPECT_FALSE(Broken(lower));
    // The down ray's piece is still there for the next strike.
    ASSERT_TRUE(StepToStrike(2));
    EXPECT_TRUE(Broken(lower));
    EXPECT_EQ(hammer->currCrackCount, 2);
}

TEST_F(SmashingTest, TheHammerIsLiveAQuarterSecondAfterItAppearsAndAfterEachStrike) {
    // Both pieces lie on the up ray, the near one at z -1 and the far one at z 1, leaving a target
    // for the second strike.
    Slab("Near", {0.0f, 0.3f, -1.0f}, {1.0f, 0.3f, 0.3f});
    Slab("Far", {0.0f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.3f});
    hammer->SetCanCheck(true);
    // The two runs bracket the quarter second: 0.23 s is just short of it and 0.28 s just past it.
    test.RunFor(0.23, kDt);
    EXPECT_FALSE(animator->GetBool("smash")) << "still cooling down after the hammer appeared";
    test.RunFor(0.05, kDt);
    EXPECT_TRUE(animator->GetBool("smash"));

    // The flag drops when the strike ends, so the second cool-down is timed from here: still idle
    // after 0.22 s, striking again by 0.27 s.
    ASSERT_TRUE(test.StepUntil([&] { return !animator->GetBool("smash"); }, 60, kDt));
    EXPECT_EQ(hammer->currCrackCount, 1);
    test.RunFor(0.22, kDt);
    EXPECT_FALSE(animator->GetBool("smash")) << "the next strike waits for the cool-down";
    test.RunFor(0.05, kDt);
    EXPECT_TRUE(animator->GetBool("smash")) << "the far piece is next";

    // Enabled again for another rock: not armed, count 0, cooling down.
    hammer->gameObject()->SetActive(false);
    hammer->gameObject()->SetActive(true);
    EXPECT_EQ(hammer->currCrackCount, 0);
    EXPECT_FALSE(hammer->CanCheck());
    // The flag also covers the cool-down, so it is true here although no strike is running.
    EXPECT_TRUE(hammer->isSmashing);
}

TEST_F(SmashingTest, TheEleventhStrikeFreesTheItemOnceAndLaterStrikesChangeNothing) {
    std::vector<GameObject*> slabs;
    // Twelve slabs, 0.1 thick and 0.35 apart, reach from z -2 to z 1.85. They fit inside the ray
    // with gaps between them, so the order of breaking follows the index.
    for (int i = 0; i < 12; ++i) {
        slabs.push_back(
            Slab("Slab" + std::to_string(i), {0.0f, 0.3f, -2.0f + 0.35f * i}, {1.0f, 0.3f, 0.1f}));
    }
    hammer->SetCanCheck(true);
    // As the level's set-up leaves it: the item to wash, the zoom scaled on the rock.
    level->targetObject = item->gameObject();
    // Deliberately far from the item's own scale of 1: if the freed item kept this value, the zoom
    // checks at the end would see it jump to 3.5.
    level->defaultItemScale = 3.5f;
    level->closeItemScale = 3.5f * 1.3f;

    for (int strike = 1; strike <= 10; ++strike) {
        ASSERT_TRUE(StepToStrike(strike));
    }
    EXPECT_TRUE(Broken(slabs[9]));
    EXPECT_FALSE(Broken(slabs[10])) << "one piece per strike, nearest first";
    // The message is logged at error level, which makes the error count a measure of how often the
    // item was freed.
    EXPECT_FALSE(test.log().Contains(Engine::LogLevel::Error, "Done Smash Egg"));
    EXPECT_FALSE(Engine::Tween::IsTweening(item)) << "the 10th strike leaves the item in the rock";

    ASSERT_TRUE(StepToStrike(11));
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Error, "Done Smash Egg"));
    EXPECT_TRUE(Engine::Tween::IsTweening(item));
    // Read in the frame of the eleventh strike; the spin, flight and camera checks below are timed
    // from this moment.
    const double freedAt = Engine::Time::timeAsDouble();

    // One strike cycle takes about 0.45 s: 0.1 s to the end of the clip, 0.25 s of cool-down and
    // 0.1 s to the next impact. The twelfth thus lands before the first spin sample at 0.75 s.
    ASSERT_TRUE(StepToStrike(12));
    EXPECT_EQ(hammer->currCrackCount, 12);
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 1) << "one log line, one spin";

    // One turn about the item's vertical axis over 3 s, linear.
    const auto after = [&](double seconds) {
        // The argument is time since the item was freed, not time to add: a call with 1.5 after
        // one with 0.75 steps another 0.75 s. Each call gives up after 300 steps, or 5 s.
        ASSERT_TRUE(test.StepUntil(
            [&] { return Engine::Time::timeAsDouble() - freedAt >= seconds; }, 300, kDt));
    };
    after(0.75);
    // A quarter of the 3 s has passed, so the forward axis has turned 90 degrees from +z to +x; at
    // 1.5 s it points to -z.
    EXPECT_NEAR(item->forward().x, 1.0f, 0.01f);
    after(1.5);
    EXPECT_NEAR(item->forward().z, -1.0f, 0.01f);
    after(3.05);
    EXPECT_NEAR(item->forward().z, 1.0f, 1e-3f) << "a second spin from the 12th would be half way";

    // The pieces gone, the item on its way to the turntable's middle in 1 s, linear.
    EXPECT_EQ(level->crackHolder->childCount(), 0);
    // Once the item hangs under the turntable's middle, a local position of zero means it has
    // arrived.
    EXPECT_EQ(item->parent(), turntable->rotateObject.Get());
    const glm::vec3 from = item->localPosition();
    // The holder is at (0, -3, 0) and the middle at (0, -2, 4), so the item sets out from roughly
    // 4 units away.
    EXPECT_GT(glm::length(from), 1.0f);
    after(3.55);
    EXPECT_NEAR(glm::length(item->localPosition()), glm::length(from) * 0.5f, 0.1f);
    EXPECT_NEAR(cameraRig->position().z, -9.0f, 0.35f) << "the camera goes back alongside";
    // Half way from the held scale of 0.5 to the item's own 1 is 0.75.
    EXPECT_NEAR(item->lossyScale().x, 0.75f, 0.03f);
    // Both flags must hold until the item has landed; they are checked again after arrival.
    EXPECT_FALSE(turntable->autoRotate);
    EXPECT_TRUE(level->isSmashingEgg);
    // The 3 s spin and 1 s flight end at about 4 s, and the extra 0.1 s allows for frame rounding.
    after(4.1);
    EXPECT_LT(glm::length(item->localPosition()), 1e-4f);
    EXPECT_NEAR(cameraRig->position().z, -12.0f, 1e-3f);
    EXPECT_TRUE(turntable->autoRotate) << "the turntable turns the freed item";
    EXPECT_NEAR(item->lossyScale().x, 1.0f, 1e-4f) << "grown back to its own scale";
    EXPECT_FALSE(level->isSmashingEgg) << "the hammer phase is over";
    EXPECT_FALSE(hammer->gameObject()->activeSelf());
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 1);

    // The zoom slider now works from the item's own scale: at 0 it stays, at 1 it is 1.3 times.
    const float own = item->localScale().x;
    level->ZoomTarget(0.0f);
    EXPECT_NEAR(item->localScale().x, own, 1e-5f) << "the smallest nudge leaves it at its size";
    // The loop leaves room for a zoom that covers part of the distance per call; what is checked
    // is the value it settles on.
    for (int change = 0; change < 20; ++change) {
        level->ZoomTarget(1.0f);
    }
    EXPECT_NEAR(item->localScale().x, own * 1.3f, 1e-4f);
    for (int change = 0; change < 20; ++change) {
        level->ZoomTarget(0.0f);
    }
    EXPECT_NEAR(item->localScale().x, own, 1e-4f) << "and it returns to its size";
}

TEST_F(SmashingTest, TheFractureHookPutsKeptPiecesOnTheHittableLayerAndPushesFlyingOnes) {
    const auto mesh =
        Engine::ShellBuilder::Rock(Engine::ShellBuilder::RockPreset(Engine::RockShape::Square, 3));
    Engine::ShellFractureOptions cut;
    cut.pieces = 6;
    // One level of pieces that can break again is needed: the first break gives the kept pieces,
    // and breaking one of those gives the flying chips.
    cut.depth = 1;
    cut.piecesBelow = 3;
    Engine::FractureBody* body = nullptr;
    EggController* rock = nullptr;
    GameObject* holder = nullptr;
    {
        Engine::World::BuildScope scope(Engine::World::Current());
        GameObject* rockObject = GameObject::Create("Rock");
        rockObject->transform()->SetPosition({0.0f, 2.0f, 1.0f});
        holder = GameObject::Create("ItemHolder", rockObject->transform());
        body = rockObject->AddComponent<Engine::FractureBody>();
        body->mesh = mesh;
        body->fragments =
            std::make_shared<const Engine::FragmentList>(Engine::ShellFracture::Split(*mesh, cut));
        body->SetSimulationType(Engine::FractureSimulation::Inactive);
        // A disabled body refuses to break, which the first Demolish call below confirms by
        // returning false.
        body->SetEnabled(false);
        rock = rockObject->AddComponent<EggController>();
        rock->fractureBody = body;
        rock->itemHolder = holder->transform();
    }
    EXPECT_EQ(rock->ItemHolder(), holder->transform());
    EXPECT_FALSE(body->Demolish()) << "off until the level shatters the rock";
    // This call is what makes the difference between the refused Demolish above and the accepted
    // one below.
    rock->SetActiveRigid(true);
    ASSERT_TRUE(body->Demolish());
    // As in the level: flying chips pass through the pieces still in place.
    Engine::Physics::IgnoreLayerCollision(kCrackPieceLayer, kFlyingPieceLayer);

    // Copied as Refs, which turn empty when their object is destroyed; the checks at the end rely
    // on that to tell the struck piece from those still there.
    const std::vector<Engine::Ref<GameObject>> pieces = body->fragmentObjects();
    ASSERT_GE(pieces.size(), 6u);
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->layer(), kCrackPieceLayer);
        EXPECT_NE(piece->GetComponent<CrackFragment>(), nullptr);
        EXPECT_EQ(piece->transform()->parent(), level->crackHolder.Get());
    }

    GameObject* struck = pieces.front().Get();
    const Engine::FractureBody* struckBody = struck->GetComponent<Engine::FractureBody>();
    struck->GetComponent<CrackFragment>()->Crack(glm::vec3(0.0f, 2.0f, -1.0f));
    // The chips are collected before the world steps, because the struck piece and its body are
    // gone soon after.
    const std::vector<Engine::Ref<GameObject>> flying = struckBody->fragmentObjects();
    ASSERT_FALSE(flying.empty());
    std::vector<glm::vec3> pushes;
    for (const auto& chip : flying) {
        EXPECT_EQ(chip->layer(), kFlyingPieceLayer);
        EXPECT_EQ(chip->GetComponent<Engine::FractureBody>()->simulationType(),
                  Engine::FractureSimulation::Dynamic);
        EXPECT_EQ(chip->transform()->parent(), level->crackHolder.Get());
        // The expected direction is recorded before the chips move. With the push point at (0, 0,
        // 5), a chip at (0, 2, 0.5) would be pushed along (0, 40, 15).
        pushes.push_back(hammer->dirAddForcePos->position() +
                         20.0f * chip->transform()->position());
    }
    EXPECT_TRUE(struck->isDestroying()) << "a piece that breaks makes way for its chips";
    test.Step(3, kDt);  // a physics step or two
    for (std::size_t i = 0; i < flying.size(); ++i) {
        const glm::vec3 v = flying[i]->GetComponent<Engine::Rigidbody>()->velocity();
        // Checked first because normalising a zero vector gives no usable direction.
        ASSERT_GT(glm::length(v), 0.0f);
        // A dot product of 0.95 allows about 18 degrees of deviation, so gravity over these few
        // steps does not spoil the comparison.
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(pushes[i])), 0.95f)
            << "pushed along the hammer's push point plus 20 times its position";
    }
    EXPECT_FALSE(pieces.front()) << "the struck piece is gone";
    for (const auto& piece : pieces) {
        if (piece) {
            EXPECT_EQ(piece->layer(), kCrackPieceLayer) << "the others stay where they were";
        }
    }
}

class HammerDragTest : public SmashingTest {
protected:
    // Drags with the pointer from `from` to `to` over `frames` frames, then releases.
    void DragPointer(glm::vec2 from, glm::vec2 to, int frames) {
        // Press, moves and release each get their own frame, so a drag takes `frames` + 2 steps.
        // Counting from 1 makes the last move land exactly on `to`; `frames` must be at least 1
        // for the pointer to move at all.
        Engine::Input::PointerDown(0, from);
        test.Step(1, kDt);
        for (int i = 1; i <= frames; ++i) {
            Engine::Input::PointerMove(0, glm::mix(from, to, static_cast<float>(i) / frames));
            test.Step(1, kDt);
        }
        Engine::Input::PointerUp(0, to);
        test.Step(1, kDt);
    }
    float Yaw() const {
        // Folds the angle into 0 to 360 and then shows the last quarter as negative: 358 becomes
        // -2, so an overshoot below 0 compares as a small negative number.
        const float y = std::fmod(pivot->eulerAngles().y + 360.0f, 360.0f);
        return y > 270.0f ? y - 360.0f : y;
    }
};

TEST_F(HammerDragTest, ADragThatStartsOnTheInterfaceArmsAndTurnsNothing) {
    GameObject* canvas = GameObject::Create<Engine::UI::RectTransform>("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    GameObject* button =
        GameObject::Create<Engine::UI::RectTransform>("Button", canvas->transform());
    // Around the middle at (270, 480) the button covers x 170 to 370 and y 380 to 580, so the
    // later press at (60, 100) falls outside it.
    static_cast<Engine::UI::RectTransform*>(button->transform())->SetSizeDelta({200.0f, 200.0f});
    button->AddComponent<Engine::UI::Image>();
    Slab("Piece", {0.0f, 0.3f, 0.0f}, {1.0f, 0.3f, 0.3f});
    // Lets the cool-down pass first, so that a missing strike later can be put down to the hammer
    // not being armed.
    test.RunFor(0.3, kDt);
    const glm::quat rest = pivot->rotation();

    DragPointer({270.0f, 480.0f}, {60.0f, 100.0f}, 20);  // from the button's middle outward
    test.RunFor(0.5, kDt);
    // The drag left the button on its way, yet nothing was armed: where the press began decides,
    // not where the pointer goes.
    EXPECT_FALSE(hammer->CanCheck());
    EXPECT_EQ(pivot->rotation(), rest);
    EXPECT_EQ(hammer->currCrackCount, 0);

    DragPointer({60.0f, 100.0f}, {20.0f, 60.0f}, 10);
    EXPECT_TRUE(hammer->CanCheck());
    EXPECT_NE(pivot->rotation(), rest);
    EXPECT_TRUE(StepToStrike(1));
}

TEST_F(HammerDragTest, NothingMovesOutsideTheHammerPhase) {
    level->isSmashingEgg = false;
    const glm::quat rest = pivot->rotation();
    // Starts at the same open spot that arms the hammer in the test above, leaving the phase flag
    // as the reason nothing happens.
    DragPointer({60.0f, 100.0f}, {300.0f, 100.0f}, 10);
    EXPECT_FALSE(hammer->CanCheck());
    EXPECT_EQ(pivot->rotation(), rest);
}

TEST_F(HammerDragTest, TheYawStaysWithin45DegreesOfItsRestAndThePitchWithin65) {
    // Leftward drags turn the pivot towards larger yaws, rightward ones towards smaller; a
    // screen's width of drag turns 80 degrees.
    for (int i = 0; i < 2; ++i) {
        // With a screen 540 wide, a drag of 480 px turns about 71 degrees. Two of them are more
        // than enough for the 45 degrees up to the limit, and also for the 90 degrees back.
        DragPointer({500.0f, 100.0f}, {20.0f, 100.0f}, 120);
    }
    EXPECT_GT(Yaw(), 88.0f);
    // At 4 px a frame the pivot turns about 0.6 degrees per step, so stopping after the limit is
    // passed overshoots by less than the degree allowed here.
    EXPECT_LT(Yaw(), 91.0f) << "stops once past 90";
    for (int i = 0; i < 2; ++i) {
        DragPointer({20.0f, 100.0f}, {500.0f, 100.0f}, 120);
    }
    EXPECT_LT(Yaw(), 1.0f);
    EXPECT_GT(Yaw(), -3.0f) << "stops once past 0";

    DragPointer({270.0f, 50.0f}, {270.0f, 900.0f}, 200);
    // Folded into 0 to 360, a pitch in the wrong direction would read as something like 350 and
    // fail the upper bound.
    const float pitch = std::fmod(pivot->eulerAngles().x + 360.0f, 360.0f);
    EXPECT_GT(pitch, 60.0f);
    EXPECT_LT(pitch, 68.0f) << "stops once past 65";
}

// A shell that counts the relic popups it would open.
template <class Base>
class CountingShell : public Base {
public:
    int popups = 0;
    // Negative until a popup is asked for, as simulated time does not go below zero.
    double popupAt = -1.0;
    void ShowRareRelicPopup() override {
        ++popups;
        popupAt = Engine::Time::timeAsDouble();
    }
};

class TapToCrackTest : public SmashingTest {
protected:
    template <class Shell>
    Shell* MakeShell() {
        Engine::World::BuildScope scope(Engine::World::Current());
        GameObject* object = GameObject::Create("Shell");
        object->AddComponent<Engine::MeshFilter>()->SetMesh(Engine::Primitives::Sphere(0.5f));
        auto* renderer = object->AddComponent<Engine::MeshRenderer>();
        auto* shell = object->AddComponent<Shell>();
        // Three separate materials, so comparing the pointers tells which crack stage the renderer
        // shows.
        shell->matDefault = std::make_shared<Engine::Material>();
        shell->mat1 = std::make_shared<Engine::Material>();
        shell->mat2 = std::make_shared<Engine::Material>();
        renderer->SetMaterial(shell->matDefault);
        shell->meshRenderer = renderer;
        // The shell is its own visible object here, so exploding it deactivates the object the
        // component sits on.
        shell->eggObj = object;
        return shell;
    }

    static void Tap(CrackObjectController* shell, glm::vec2 press, glm::vec2 release) {
        // Calls the handlers directly, without the event system or a frame between press and
        // release, so the distance between the two points is what decides.
        Engine::UI::PointerEventData data;
        data.position = press;
        shell->OnPointerDown(data);
        data.position = release;
        shell->OnPointerUp(data);
    }
};

TEST_F(TapToCrackTest, OnlyAReleaseUnderFiftyPixelsFromThePressCountsAndOnlyOnceWon) {
    auto* shell = MakeShell<CountingShell<RockController>>();
    test.Step(1, kDt);
    const glm::vec2 press(200.0f, 300.0f);
    Tap(shell, press, press + glm::vec2(10.0f, 0.0f));
    EXPECT_EQ(shell->tapCount, 0) << "the level is not won yet";

    level->gameplayStatus = GameManager::GamePlayState::victory;
    // The offset (30, 40) is exactly 50 px long and must be refused, while the 49.9 px of the next
    // tap is accepted.
    Tap(shell, press, press + glm::vec2(30.0f, 40.0f));  // 50 px
    EXPECT_EQ(shell->tapCount, 0);
    Tap(shell, press, press + glm::vec2(0.0f, 49.9f));
    EXPECT_EQ(shell->tapCount, 1);
    EXPECT_EQ(shell->meshRenderer->materials().front(), shell->mat1);
    // No frame has passed since the counted tap, so its pulse is still running.
    Tap(shell, press, press);
    EXPECT_EQ(shell->tapCount, 1) << "no tap while the pulse runs";
    test.RunFor(0.1, kDt);
    EXPECT_FLOAT_EQ(shell->transform()->localScale().x, 1.0f) << "the pulse ends where it began";
    Tap(shell, press, press);
    EXPECT_EQ(shell->meshRenderer->materials().front(), shell->mat2);
    // One pulse for each of the two counted taps; the refused ones gave none.
    EXPECT_EQ(Engine::Haptics::pulses().size(), 2u);
}

TEST_F(TapToCrackTest, TheThirdTapExplodesTheShellAndTheRelicPopupFollows) {
    struct Case {
        const char* name;
        // The common base lets the rock and the egg, two different template types, run through one
        // loop.
        CrackObjectController* shell;
        double delay;
    };
    level->gameplayStatus = GameManager::GamePlayState::victory;
    auto* rock = MakeShell<CountingShell<RockController>>();
    auto* egg = MakeShell<CountingShell<EggController>>();
    test.Step(1, kDt);
    for (const Case& c : {Case{"rock", rock, 3.0}, Case{"egg", egg, 1.5}}) {
        SCOPED_TRACE(c.name);
        Engine::Haptics::ClearRecords();
        for (int i = 0; i < 3; ++i) {
            Tap(c.shell, {100.0f, 100.0f}, {100.0f, 100.0f});
            // Waits out the pulse, since a tap during it would not count; three taps therefore
            // take 0.3 s per shell.
            test.RunFor(0.1, kDt);
        }
        EXPECT_FALSE(c.shell->gameObject()->activeSelf());
        // Asserted so that the indexed reads below stay within the list.
        ASSERT_EQ(Engine::Haptics::pulses().size(), 3u);
        EXPECT_EQ(Engine::Haptics::pulses()[0].style, Engine::HapticStyle::LightImpact);
        EXPECT_EQ(Engine::Haptics::pulses()[2].style, Engine::HapticStyle::HeavyImpact);
    }
    // The egg's third tap was followed by one 0.1 s wait, so its break lies that far back; the
    // rock's lies another 0.3 s earlier.
    const double brokeAt = Engine::Time::timeAsDouble() - 0.1;
    // From here the egg's popup is due in about 1.4 s and the rock's in about 2.6 s, so this run
    // covers both.
    test.RunFor(3.2, kDt);
    EXPECT_EQ(egg->popups, 1);
    // The popups arrive although both shells are inactive by now, so the delay must keep running
    // on a deactivated object.
    EXPECT_EQ(rock->popups, 1);
    // The egg broke 0.3 s after the rock; each popup came its delay after its break.
    EXPECT_NEAR(rock->popupAt - (brokeAt - 0.3), 3.0, 0.05);
    EXPECT_NEAR(egg->popupAt - brokeAt, 1.5, 0.05);
}

}  // namespace
