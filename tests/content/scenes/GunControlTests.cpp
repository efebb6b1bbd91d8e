/*
 * Plays the gun's controls against a real level set, without loading the GamePlay scene. The
 * fixture builds the set, puts the first level's item on its podium, frames it, wires the
 * controller to the gun rig and lays a touch panel over the screen. One test sends a finger
 * through the panel to the water stream; the other follows the switch clip between the water gun
 * and the foam gun.
 */
#include "content/scenes/GunControl.h"

#include <gtest/gtest.h>

#include "content/config/Catalogues.h"
#include "content/items/ItemTemplates.h"
#include "content/scenes/LevelSet.h"
#include "content/scenes/LevelSetGun.h"
#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Physics.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/config/ItemCollectionData.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerInput.h"

namespace {

using Content::LevelSet;
using Engine::GameObject;

// The level set with the first level's item on its turntable, framed, the gun's controller wired
// from the rig as the scene does, and a full-screen touch panel.
class GunControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(540, 960);
        // The scope lasts until SetUp returns, so the whole set-up is built inside it.
        Engine::World::BuildScope scope(Engine::World::Current());
        set = Content::BuildLevelSet();
        const ItemCollectionInfo& record = Content::LevelCatalogue()->listItemCollection[0];
        Content::Turntable& podium = set.ShowPodium(record.bigItem);
        item = Engine::Instantiate(*record.itemWash, podium.rotateObject);
        // The camera pose is worked out from the item's mesh bounds, so the item has to exist
        // before the view is framed.
        set.ApplyCameraPose(set.PoseForItem(
            item->GetComponent<Engine::MeshFilter>()->mesh()->bounds(), record.bigItem));

        GameObject* owner = GameObject::Create("GameController");
        owner->AddComponent<Cleaner>();
        controller = owner->AddComponent<PlayerController>();
        // Wiring comes last because it needs both the finished controller and the rig inside the
        // set.
        Content::WireGunController(*controller, set);

        GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
        // The panel is fully transparent, but it still has to receive the finger, since
        // PlayerInput sits on it.
        Engine::UI::Image* panel = Engine::UI::UiFactory::CreateImage(
            canvas->transform(), "TouchPanel", {540.0f, 960.0f}, nullptr, glm::vec4(0.0f));
        static_cast<Engine::UI::RectTransform*>(panel->transform())->Stretch();
        panel->gameObject()->AddComponent<PlayerInput>();
    }

    Engine::Testing::TestWorld test;
    LevelSet set;
    GameObject* item = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(GunControlTest, AFingerOnThePanelSpraysTheItemFromTheMuzzle) {
    test.Step(2);
    const glm::vec2 middle(270.0f, 480.0f);
    // The drag leaves the finger down, so the spray can be examined while it runs; the PointerUp
    // further on lifts it at the same end point.
    Engine::Testing::Drag(test, middle, middle + glm::vec2(0.0f, 30.0f), 30, 0, false);
    ASSERT_TRUE(controller->isPressing);
    EXPECT_TRUE(controller->Perfect()) << "the first hit of the item";
    // Casts the test's own ray from the muzzle, to have a distance to compare the stream with.
    const auto hit =
        Engine::Physics::Raycast(set.gun.shootPoint->position(), set.gun.shootPoint->forward(),
                                 100.0f, Engine::Physics::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), item);
    EXPECT_TRUE(set.gun.waterStream->activeSelf());
    // The stream is stretched to the hit: its z scale is 0.6 of the distance, so a hit 5 units
    // away gives 3.
    EXPECT_NEAR(set.gun.waterStream->transform()->localScale().z, hit->distance * 0.6f, 1e-3f);
    EXPECT_EQ(set.gun.waterIdle->volume(), 1.0f);

    Engine::Input::PointerUp(0, middle + glm::vec2(0.0f, 30.0f));
    test.Step(2);
    EXPECT_FALSE(controller->isPressing);
    EXPECT_FALSE(set.gun.waterStream->activeSelf());
    EXPECT_EQ(set.gun.waterIdle->volume(), 0.0f);
}

TEST_F(GunControlTest, TheSwitchClipSwapsTheGunsAndGivesTheControlsBack) {
    test.Step(2);
    controller->SwitchGun();
    // Stops 0.05 s before the clip's event, when the old gun must still be in use; the next 0.1 s
    // carries the clip 0.05 s past it.
    test.RunFor(Content::kGunSwitchEventSeconds - 0.05f);
    EXPECT_FALSE(controller->IsFoamGun());
    test.RunFor(0.1f);
    EXPECT_TRUE(controller->IsFoamGun());
    EXPECT_TRUE(set.gun.gunFoamPar->activeSelf());
    EXPECT_FALSE(set.gun.gunWaterPar->activeSelf());
    // The clip is 0.05 s past its event here, so this run ends 0.15 s after the clip's full
    // length.
    test.RunFor(Content::kGunSwitchSeconds - Content::kGunSwitchEventSeconds + 0.1f);
    EXPECT_FALSE(set.gun.animator->GetBool("switchGun"));
    // Two more frames let the animator settle in its Shown state once the switchGun flag is down.
    test.Step(2);
    EXPECT_TRUE(set.gun.animator->GetCurrentStateInfo().IsName("Shown"));

    // And back for a foam level's water pass.
    controller->SwitchGun();
    // One run covers the whole second clip, event included, because only the end state matters
    // this time.
    test.RunFor(Content::kGunSwitchSeconds + 0.2f);
    EXPECT_FALSE(controller->IsFoamGun());
    EXPECT_TRUE(set.gun.gunWaterPar->activeSelf());
    EXPECT_TRUE(set.gun.animator->GetCurrentStateInfo().IsName("Shown"));
}

}  // namespace
