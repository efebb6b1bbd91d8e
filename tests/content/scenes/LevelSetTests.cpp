/*
 * Checks the set a level is played on: the gun rig with its skins, stream, effects and animator,
 * the two turntables on the work table, and the camera poses. A fixture builds a new set in its
 * own test world for each test. Checks of pure placement read the transforms straight after the
 * build, while those that need colliders, drawing, particles or animation step the world first.
 * Expected places come mostly from the named anchors of the prop and gun models, so a remodelled
 * prop passes as long as the set follows its anchors.
 */
#include "content/scenes/LevelSet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/config/Catalogues.h"
#include "content/items/ItemModels.h"
#include "content/items/ItemTemplates.h"
#include "content/props/PropModels.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Testing/TestWorld.h"

namespace {

using Content::LevelSet;

// Limits the length of the difference, not each axis: errors of 1e-4 on both x and y make 1.41e-4
// and fail the default tolerance. It serves points, directions and scales alike. A failure is
// reported from inside this helper, so the printed vectors and the caller's SCOPED_TRACE are what
// tell the cases apart.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                             << b.x << ", " << b.y << ", " << b.z << ")";
}

class LevelSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is global, so it is set here before anything is built or projected,
        // rather than left as an earlier test had it.
        Engine::Screen::SetSize(540, 960);
        set = Content::BuildLevelSet();
    }

    // Declared before the set so that the world exists when SetUp builds into it and outlives the
    // set's pointers to its objects.
    Engine::Testing::TestWorld test;
    LevelSet set;
};

// One shoot point serves all the skins, so each model has to be placed to bring its own muzzle
// anchor onto that point. Otherwise the water would leave beside the barrel after a change of
// skin.
TEST_F(LevelSetTest, EverySkinShootsFromTheSameMuzzleAlongTheAim) {
    const Content::GunRig& gun = set.gun;
    ASSERT_EQ(gun.listSkinGun.size(), static_cast<std::size_t>(Content::kGunSkinCount));
    for (int skin = 0; skin < Content::kGunSkinCount; ++skin) {
        SCOPED_TRACE(skin);
        Engine::GameObject* model = gun.listSkinGun[static_cast<std::size_t>(skin)];
        // Only the first skin starts shown; the hidden ones are still checked, since their
        // transforms can be read while inactive.
        EXPECT_EQ(model->activeSelf(), skin == 0);
        const auto anchors = Content::BuildGun(skin).anchors;
        ExpectNear(model->transform()->TransformPoint(anchors.at("muzzle")),
                   gun.shootPoint->position());
        // The anchor is normalized because only its direction counts, not its length.
        ExpectNear(
            glm::normalize(model->transform()->TransformDirection(anchors.at("muzzleDirection"))),
            gun.shootPoint->forward());
    }
    // At rest the gun points at the default aim point, the item's middle.
    const glm::vec3 toAim = glm::normalize(LevelSet::kDefaultAim - gun.waterGun->position());
    // The direction is taken from the gun's own position, and the shoot point must run parallel to
    // it rather than aim from the muzzle.
    ExpectNear(gun.waterGun->forward(), toAim);
    ExpectNear(gun.shootPoint->forward(), toAim);
    EXPECT_FALSE(gun.waterStream->activeSelf());
    EXPECT_TRUE(gun.gunWaterPar->activeSelf());
    EXPECT_FALSE(gun.gunFoamPar->activeSelf());
}

// Whoever stretches the stream sets z scale to distance times 0.6: a hit 2 units away needs 1.2,
// one 7.5 away needs 4.5. The near end has to stay on the muzzle at each of these scales, which
// holds only if the mesh starts at its own origin in z.
TEST_F(LevelSetTest, StreamReachesAsFarAsItsZScaleOverPointSix) {
    const Content::GunRig& gun = set.gun;
    const Engine::Bounds b = gun.waterStream->GetComponent<Engine::MeshFilter>()->mesh()->bounds();
    for (float distance : {0.5f, 2.0f, 7.5f}) {
        gun.waterStream->transform()->SetLocalScale({1.0f, 1.0f, distance * 0.6f});
        const Engine::Transform* stream = gun.waterStream->transform();
        ExpectNear(stream->TransformPoint({0.0f, 0.0f, b.min().z}), gun.shootPoint->position(),
                   1e-3f);
        ExpectNear(stream->TransformPoint({0.0f, 0.0f, b.max().z}),
                   gun.shootPoint->position() + gun.shootPoint->forward() * distance, 1e-3f);
    }
}

TEST_F(LevelSetTest, ItemsStandOnTheTurntableThatTurnsThem) {
    const glm::vec3 tableTop = set.workTable->transform()->TransformPoint(
        Content::BuildProp("work_table").anchors.at("top"));
    struct Case {
        bool big;
        const char* key;
    };
    // Small comes before big, so the second pass also shows that ShowPodium puts away the
    // turntable shown by the first.
    for (const Case c : {Case{false, "turntable_small"}, Case{true, "turntable_big"}}) {
        SCOPED_TRACE(c.key);
        Content::Turntable& shown = set.ShowPodium(c.big);
        const Content::Turntable& hidden = c.big ? set.smallPodium : set.bigPodium;
        EXPECT_TRUE(shown.podium->activeSelf());
        EXPECT_FALSE(hidden.podium->activeSelf());
        ExpectNear(
            shown.rotateObject->position(),
            shown.podium->transform()->TransformPoint(Content::BuildProp(c.key).anchors.at("top")));
        if (!c.big) {
            EXPECT_NEAR(shown.rotateObject->position().y, LevelSet::kTurntableTopHeight, 1e-4f);
        }
        // What stands on the turntable keeps its own scale in the world.
        ExpectNear(shown.rotateObject->lossyScale(), glm::vec3(1.0f));
        EXPECT_TRUE(shown.rotateObject->IsChildOf(shown.podium->transform()));
        // The platter turns with the item, about the item's axis, standing on the table.
        shown.rotateObject->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        // The platter must stay the first child of the rotating object. It is checked after a
        // quarter turn because an origin 0.1 off the axis would have swung about 0.14 away.
        const Engine::Transform* platter = shown.rotateObject->GetChild(0);
        ExpectNear(platter->position(), tableTop, 1e-3f);
        // The parent has just been shown to have world scale 1, so the platter carries the stage
        // scale itself and the item beside it is not scaled.
        ExpectNear(platter->lossyScale(), glm::vec3(LevelSet::kStageScale), 1e-4f);
    }
}

TEST_F(LevelSetTest, ThePoseForAnItemKeepsItInViewAtEveryTurnAndFillsIt) {
    const auto& records = Content::LevelCatalogue()->listItemCollection;
    // The same index picks the catalogue record, the item plan entry and the model, so the three
    // must keep the same order and hold at least 40 entries.
    for (int i = 0; i < 40; ++i) {
        const bool big = records[static_cast<std::size_t>(i)].bigItem;
        const std::string& key = Content::ItemPlan()[static_cast<std::size_t>(i)].key;
        SCOPED_TRACE(key);
        // Coarse meshes have the same bounds, near enough; the item stands at its wash scale.
        const Engine::Bounds model = Content::BuildItemModel(i, 0).mesh->bounds();
        const float scale = Content::WashItemScaleFor(model, big);
        const Engine::Bounds b =
            Engine::Bounds::FromMinMax(model.min() * scale, model.max() * scale);
        const Content::CameraPose base = big ? set.bigItemPose : set.gameplayPose;
        const Content::CameraPose pose = set.PoseForItem(b, big);
        const glm::vec3 target = (big ? set.bigPodium : set.smallPodium).rotateObject->position();
        EXPECT_GE(glm::length(pose.position - target) + 1e-4f, glm::length(base.position - target))
            << "never nearer than the turntable's pose";
        // Compared exactly: fitting an item may move the camera back but must not turn it.
        EXPECT_EQ(pose.eulerAngles, base.eulerAngles);

        set.ShowPodium(big);
        set.ApplyCameraPose(pose);
        Content::Turntable& podium = big ? set.bigPodium : set.smallPodium;
        // The limits start inside out, so the first corner projected sets both.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float turn = 0.0f; turn < 360.0f; turn += 15.0f) {
            podium.rotateObject->SetLocalEulerAngles({0.0f, turn, 0.0f});
            for (int corner = 0; corner < 8; ++corner) {
                // Each bit of the corner number picks max or min on one axis: corner 5, binary
                // 101, is max x, min y, max z. With 24 turns that makes 192 points for each item.
                const glm::vec3 local((corner & 1) ? b.max().x : b.min().x,
                                      (corner & 2) ? b.max().y : b.min().y,
                                      (corner & 4) ? b.max().z : b.min().z);
                const glm::vec3 v = set.mainCamera->WorldToViewportPoint(
                    podium.rotateObject->TransformPoint(local));
                lo = glm::min(lo, glm::vec2(v));
                hi = glm::max(hi, glm::vec2(v));
            }
        }
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_GE(lo.y, 0.0f);
        EXPECT_LE(hi.x, 1.0f);
        EXPECT_LE(hi.y, 1.0f);
        if (glm::length(pose.position - base.position) < 1e-4f) {
            // An item the turntable's pose already fits fills a good part of the view.
            EXPECT_GT(hi.y - lo.y, 0.3f);
        } else {
            // Backed off just enough: at some turn the item comes near an edge of the view.
            const float room = std::min({lo.x, lo.y, 1.0f - hi.x, 1.0f - hi.y});
            // Room is the smallest gap to the four edges: lo (0.10, 0.20) and hi (0.90, 0.95)
            // leave 0.05, which passes. A larger gap than 0.15 would mean the camera went back
            // further than needed.
            EXPECT_LT(room, 0.15f);
        }
    }
}

TEST_F(LevelSetTest, StreamEndsOnSomethingWhereverTheGunAims) {
    test.Step();  // colliders join the physics world when they wake
    // The corners of the aim's clamp range (x -6.5..6, y -1..20 at the item's depth) and its
    // rest point, from either pose.
    const glm::vec3 aims[] = {{-6.5f, -1.0f, 0.0f},
                              {6.0f, -1.0f, 0.0f},
                              {-6.5f, 20.0f, 0.0f},
                              {6.0f, 20.0f, 0.0f},
                              {0.0f, 2.5f, 0.0f}};
    for (bool big : {false, true}) {
        set.ApplyCameraPose(big);
        for (const glm::vec3& aim : aims) {
            // Aimed after the pose is applied, because the gun moves with the camera and an
            // earlier aim would be from the wrong place.
            set.gun.waterGun->LookAt(aim);
            const auto hit = Engine::Physics::Raycast(set.gun.shootPoint->position(),
                                                      set.gun.shootPoint->forward(), 100.0f,
                                                      Engine::Physics::kAllLayers);
            EXPECT_TRUE(hit) << "aim " << aim.x << ", " << aim.y << (big ? " big" : " small");
        }
    }
}

TEST_F(LevelSetTest, DrawnPropsKeepOnlyTheirDeviceCopyAndSolidOnesStayWhole) {
    // The flag is set before the first step, so it already holds for the first frame drawn.
    test.world()
        .AddSystem(
            std::make_unique<Engine::Renderer>(std::make_unique<Engine::NullRenderBackend>()))
        ->freeCpuCopies = true;
    test.Step(2);
    int freed = 0;
    const Engine::Mesh* gun = nullptr;
    for (const Engine::MeshFilter* filter : Engine::FindObjectsOfType<Engine::MeshFilter>()) {
        const Engine::Mesh& mesh = *filter->mesh();
        if (filter->gameObject()->name().starts_with("GunSkin")) {
            gun = &mesh;
        }
        if (filter->GetComponent<Engine::MeshCollider>()) {
            // A collider's triangle tree is made from the mesh's own vertices.
            EXPECT_FALSE(mesh.cpuCopyReleased()) << mesh.name;
            // The vertices themselves are counted, because vertexCount still answers after a
            // release and would not show the loss.
            EXPECT_EQ(mesh.vertices().size(), mesh.vertexCount()) << mesh.name;
        } else if (mesh.cpuCopyReleased()) {
            // Meshes without a collider that still have their copy are passed over; those released
            // must go on reporting their counts.
            ++freed;
            EXPECT_GT(mesh.vertexCount(), 0u) << mesh.name;
            EXPECT_GT(mesh.triangleCount(), 0u) << mesh.name;
        }
    }
    // The gun in view is among them.
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->cpuCopyReleased());
    EXPECT_GE(freed, 1);
    // Rays still meet the solid props.
    const auto hit =
        Engine::Physics::Raycast(set.gun.shootPoint->position(), set.gun.shootPoint->forward(),
                                 100.0f, Engine::Physics::kAllLayers);
    EXPECT_TRUE(hit);
}

TEST_F(LevelSetTest, EffectsWaitToBeShownOrPlayed) {
    const Content::GunRig& gun = set.gun;
    for (Engine::GameObject* vfx : {gun.waterVFX, gun.foamVFX}) {
        EXPECT_FALSE(vfx->activeSelf()) << vfx->name();
        ASSERT_EQ(vfx->transform()->children().size(), 1u) << "the cleaner scales the children";
        // The search has to include inactive objects, as the effect is still hidden here.
        auto* spray = vfx->GetComponentInChildren<Engine::ParticleSystem>(true);
        ASSERT_NE(spray, nullptr);
        EXPECT_TRUE(spray->main.playOnAwake) << "plays when shown";
    }
    // After a step, an effect wrongly set to play on awake would be running.
    test.Step();
    EXPECT_TRUE(gun.splashParticles->isStopped());
    EXPECT_TRUE(set.mudParticles->isStopped());
    EXPECT_TRUE(set.winConfetti->isStopped());
    ExpectNear(set.winConfetti->transform()->forward(), {0.0f, 1.0f, 0.0f});  // bursts upward

    for (Engine::AudioSource* loop : {gun.waterIdle, gun.waterHit}) {
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->loop());
        EXPECT_EQ(loop->volume(), 0.0f) << "silent until the gun sprays";
    }
    // Two separate sources, so that each loop's volume can be set without changing the other.
    EXPECT_NE(gun.waterIdle, gun.waterHit);

    // Showing the object is all that is done here: no call to play follows, so the particles must
    // come from playOnAwake.
    gun.waterVFX->SetActive(true);
    test.Step(10);
    EXPECT_GT(gun.waterVFX->GetComponentInChildren<Engine::ParticleSystem>()->particleCount(), 0);
}

TEST_F(LevelSetTest, CameraAndGunMoveTogetherBetweenThePoses) {
    const glm::vec3 gunOnScreen =
        set.mainCamera->WorldToViewportPoint(set.gun.waterGun->position());
    set.ApplyCameraPose(true);
    ExpectNear(set.cameraRig->position(), set.bigItemPose.position);
    EXPECT_FLOAT_EQ(set.mainCamera->fieldOfView, set.bigItemPose.fieldOfView);
    const glm::vec3 after = set.mainCamera->WorldToViewportPoint(set.gun.waterGun->position());
    // The gun may shift by 0.06 of the view, about 32 pixels across and 58 up on this screen.
    EXPECT_NEAR(after.x, gunOnScreen.x, 0.06f);
    EXPECT_NEAR(after.y, gunOnScreen.y, 0.06f);
    // From its new position the gun needs a new direction to the same aim point, so the pose
    // change has to aim it again.
    ExpectNear(set.gun.waterGun->forward(),
               glm::normalize(LevelSet::kDefaultAim - set.gun.waterGun->position()));
    EXPECT_EQ(Engine::Camera::main(), set.mainCamera);
}

// Counts the gun clip's two events.
struct SwitchEvents {
    int switched = 0;
    int ended = 0;
};

TEST_F(LevelSetTest, GunSwitchRaisesItsEventsOnTimeAndHoldsUntilTheFlagIsCleared) {
    EXPECT_TRUE(Content::GunAnimatorController()->Validate().empty());
    Engine::Animator* animator = set.gun.animator;
    SwitchEvents events;
    // The handlers hold a reference to the local counters, so the world must not be stepped once
    // the test body has ended.
    animator->AddEventHandler("EventOnSwitchGun", Engine::Action([&events] { ++events.switched; }));
    animator->AddEventHandler("EventOnEndSwitchGun", Engine::Action([&events] { ++events.ended; }));
    constexpr double dt = 0.02;
    test.Step(3, dt);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Shown"));

    animator->SetBool("switchGun", true);
    test.Step(1, dt);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Switching"));
    // Just before and just after the swap.
    test.RunFor(Content::kGunSwitchEventSeconds - 0.05, dt);
    EXPECT_EQ(events.switched, 0);
    // The clip now stands 0.03 to 0.05 s before the swap, depending on whether the step that
    // entered the state counted. Another 0.1 s takes it past the event either way, and the same
    // margin carries over to the end event below.
    test.RunFor(0.1, dt);
    EXPECT_EQ(events.switched, 1);
    EXPECT_EQ(events.ended, 0);
    test.RunFor(Content::kGunSwitchSeconds - Content::kGunSwitchEventSeconds, dt);
    EXPECT_EQ(events.ended, 1);
    // Waiting well past the end shows that the clip neither loops, which would raise the swap
    // again, nor leaves the state by itself.
    test.RunFor(0.5, dt);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Switching")) << "held at the end";
    EXPECT_EQ(events.switched, 1);
    ExpectNear(set.gun.waterGun->parent()->localPosition(), glm::vec3(0.0f), 0.02f);

    // Clearing the flag is the caller's part; until then the animator stays in Switching.
    animator->SetBool("switchGun", false);
    test.Step(2, dt);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Shown"));
    EXPECT_EQ(events.ended, 1);
}

TEST_F(LevelSetTest, HiddenGunDropsOutOfViewAndComesBack) {
    Engine::Animator* animator = set.gun.animator;
    // Viewport y is 0 at the bottom edge, so a negative value puts the muzzle below the view.
    const auto viewportY = [&] {
        return set.mainCamera->WorldToViewportPoint(set.gun.shootPoint->position()).y;
    };
    const float shownY = viewportY();
    EXPECT_GT(shownY, 0.0f);
    // The two flags are always changed as an opposite pair, here and on the way back.
    animator->SetBool("hideGun", true);
    animator->SetBool("showGun", false);
    test.RunFor(0.6, 0.02);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hidden"));
    EXPECT_LT(viewportY(), 0.0f) << "below the bottom of the view";
    animator->SetBool("hideGun", false);
    animator->SetBool("showGun", true);
    test.RunFor(0.6, 0.02);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Shown"));
    EXPECT_NEAR(viewportY(), shownY, 0.02f);
}

}  // namespace
