#include "content/scenes/LevelSetHammer.h"

#include <cmath>
#include <string>

#include "content/effects/ParticlePresets.h"
#include "content/props/PropModels.h"
#include "content/scenes/LevelSetParts.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "game/gameplay/EggMovement.h"
#include "game/gameplay/HammerController.h"
#include "game/gameplay/HammerMovement.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;
using namespace LevelSetParts;

// The hammer models are about a unit long; the hammer stands a little over half as tall as the
// rocks (about 4.3 world units).
constexpr float kHammerScale = 2.0f;
// The swing's angles about the grip (degrees, + tips the head forward): at rest, drawn back,
// and at the impact.
constexpr float kRestTilt = -8.0f;
constexpr float kWindUpTilt = -42.0f;
constexpr float kImpactTilt = 68.0f;
// Height of the two probe rays over and under the head's path (world units).
constexpr float kProbeOffset = 0.3f;

// Added to the chips' push (impulse units): up, and away from the camera.
const glm::vec3 kChipLift(0.0f, 20.0f, 60.0f);

constexpr const char* kSwingPath = "HammerHolder/Arm/Swing";

// Boxes on the flying pieces' layer at the tops of the work table and the small turntable.
void BuildRubbleFloor(const LevelSet& set) {
    GameObject* floor = GameObject::Create("RubbleFloor", set.root->transform());
    floor->SetLayer(kFlyingPieceLayer);
    const auto addBox = [floor](const Engine::Bounds& top) {
        auto* box = floor->AddComponent<Engine::BoxCollider>();
        box->SetCenter(top.center);
        box->SetSize(top.size());
    };
    for (const GameObject* surface :
         {set.workTable, set.smallPodium.rotateObject->Find("Platter")->gameObject()}) {
        // A slab a tenth of a unit deep under the surface's top.
        const Engine::Bounds b = LevelSet::BoundsIn(*surface, *set.root->transform());
        const glm::vec3 size(b.size().x, 0.1f, b.size().z);
        addBox(Engine::Bounds{glm::vec3(b.center.x, b.max().y - 0.05f, b.center.z), size * 0.5f});
    }
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> HammerAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto idle = std::make_shared<Engine::AnimationClip>("HammerIdle");
        idle->EulerAngles(kSwingPath, {{0.0f, {kRestTilt, 0.0f, 0.0f}}});
        auto strike = std::make_shared<Engine::AnimationClip>("HammerStrike");
        strike
            ->EulerAngles(kSwingPath, {{0.0f, {kRestTilt, 0.0f, 0.0f}},
                                       {0.09f, {kWindUpTilt, 0.0f, 0.0f}},
                                       {kHammerImpactSeconds, {kImpactTilt, 0.0f, 0.0f}},
                                       {0.26f, {kImpactTilt - 6.0f, 0.0f, 0.0f}},
                                       {kHammerStrikeSeconds, {kRestTilt, 0.0f, 0.0f}}})
            .Event(kHammerImpactSeconds, "EventOnSmash")
            .Event(kHammerStrikeSeconds, "EventOnEndSmash");
        auto machine = std::make_shared<Engine::AnimatorController>("Hammer");
        machine->AddBool("smash");
        machine->AddState("Idle", idle);
        machine->AddState("Strike", strike);
        machine->AddTransition("Idle", "Strike").If("smash");
        machine->AddTransition("Strike", "Idle").IfNot("smash");
        return machine;
    }();
    return controller;
}

void BuildHammerRig(LevelSet& set) {
    GameObject* root = GameObject::Create("Hammer", set.hammerAnchor);
    Transform* pivot = GameObject::Create("HammerHolder", root->transform())->transform();
    pivot->SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    pivot->gameObject()->AddComponent<HammerMovement>();

    // The arm stands out along the pivot's +x, facing the middle (its +z points at the pivot).
    Transform* arm = AddAnchor("Arm", pivot, {kHammerOrbitRadius, 0.0f, 0.0f});
    arm->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
    const auto& anchors = Prop("hammer_0").model.anchors;
    const glm::vec3 grip = anchors.at("grip") * kHammerScale;
    const glm::vec3 head = anchors.at("strike") * kHammerScale;
    // The swing turns about the grip; placed so the face lands at the middle's height.
    const glm::vec3 face = head - grip;
    const float tilt = glm::radians(kImpactTilt);
    const float impactHeight = face.y * std::cos(tilt) - face.z * std::sin(tilt);
    Transform* swing = AddAnchor("Swing", arm, {0.0f, -impactHeight, 0.0f});
    swing->SetLocalEulerAngles({kRestTilt, 0.0f, 0.0f});

    auto* hammer = root->AddComponent<HammerController>();
    for (int skin = 0; skin < kHammerSkinCount; ++skin) {
        GameObject* model = AddProp("Hammer_" + std::to_string(skin),
                                    "hammer_" + std::to_string(skin), swing, true);
        model->transform()->SetLocalScale(glm::vec3(kHammerScale));
        model->transform()->SetLocalPosition(-grip);
        model->SetActive(skin == 0);
        hammer->listSkinHammer.emplace_back(model);
    }

    // The probes run from in front of the head through the middle to the rock's far side, over
    // and under the head's path: a strike breaks the nearest piece the head comes down towards,
    // and once the near side is open, the pieces across the hollow.
    const float start = head.z * 0.5f;
    const float end = 2.0f * kHammerOrbitRadius;
    hammer->startPosUp = AddAnchor("StartPosUp", arm, {0.0f, kProbeOffset, start});
    hammer->endPosUp = AddAnchor("EndPosUp", arm, {0.0f, kProbeOffset, end});
    hammer->startPosDown = AddAnchor("StartPosDown", arm, {0.0f, -kProbeOffset, start});
    hammer->endPosDown = AddAnchor("EndPosDown", arm, {0.0f, -kProbeOffset, end});
    // A flying piece is pushed with dirAddForcePos + 20 x its own position. At -20 times the
    // rock's middle (plus a lift and a nudge away from the camera) that push is 20 times the
    // piece's offset from the middle: chips burst out of the rock where it breaks.
    const glm::vec3 middle = set.hammerAnchor->position();
    hammer->dirAddForcePos =
        AddAnchor("DirAddForcePos", root->transform(), -21.0f * middle + kChipLift);

    Engine::ParticleSystem* chips =
        AddEffect("CrackChips", root->transform(), ParticlePresets::RockChips, false);
    ScaleEffect(*chips, kHammerScale);  // the preset's chips suit a unit-sized hammer
    hammer->crackVFX = chips;

    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetController(HammerAnimatorController());
    hammer->animator = animator;

    auto* drift = set.eggHolder->gameObject()->AddComponent<EggMovement>();
    drift->hammer = arm;
    drift->hammerHolder = pivot;

    // Chips fly off through the pieces still in place instead of wedging between them, and land
    // on plain boxes standing in for the work table and the turntable under the rock: against
    // the props' detailed shapes a few dozen resting chips cost more than the rest of the frame.
    Engine::Physics::IgnoreLayerCollision(kCrackPieceLayer, kFlyingPieceLayer);
    Engine::Physics::IgnoreLayerCollision(0, kFlyingPieceLayer);
    BuildRubbleFloor(set);

    root->SetActive(false);
    set.hammer = root;
}

}  // namespace Content
