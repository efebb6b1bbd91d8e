#include "content/scenes/LevelSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/effects/ParticlePresets.h"
#include "content/items/ItemTemplates.h"
#include "content/scenes/LevelSetGun.h"
#include "content/scenes/LevelSetHammer.h"
#include "content/scenes/LevelSetParts.h"
#include "content/scenes/LevelSetRoom.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleCurves.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/MeshFilter.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;
using namespace LevelSetParts;

// --- Turntables ---

// `parent` is the stage; the rotating part is scaled back to world size so that what stands on
// it keeps its own scale in the world.
Turntable BuildTurntable(const std::string& name, const std::string& key, Transform* parent,
                         glm::vec3 position) {
    Turntable table;
    table.podium = GameObject::Create(name, parent);
    table.podium->transform()->SetLocalPosition(position);
    const glm::vec3 top = Prop(key).model.anchors.at("top");
    table.rotateObject = AddAnchor("RotateObject", table.podium->transform(), top);
    table.rotateObject->SetLocalScale(glm::vec3(1.0f / LevelSet::kStageScale));
    // The platter turns with the item it carries.
    GameObject* platter = AddProp("Platter", key, table.rotateObject, true, true);
    platter->transform()->SetLocalPosition(-top * LevelSet::kStageScale);
    platter->transform()->SetLocalScale(glm::vec3(LevelSet::kStageScale));
    return table;
}

// --- Camera and light ---

// The gun's place in the camera rig's space: right of and below the view's centre, 1.45 units
// out.
constexpr glm::vec3 kGunInRig(0.24f, -0.44f, 1.45f);

CameraPose PoseLookingAt(glm::vec3 eye, glm::vec3 target, float fieldOfView) {
    const glm::vec3 d = glm::normalize(target - eye);
    CameraPose pose;
    pose.position = eye;
    // Pitch down is positive about X; yaw about Y from +Z.
    pose.eulerAngles = {glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f};
    pose.fieldOfView = fieldOfView;
    return pose;
}

}  // namespace

Turntable& LevelSet::ShowPodium(bool bigItem) {
    bigPodium.podium->SetActive(bigItem);
    smallPodium.podium->SetActive(!bigItem);
    return bigItem ? bigPodium : smallPodium;
}

void LevelSet::ApplyCameraPose(bool bigItem) const {
    ApplyCameraPose(bigItem ? bigItemPose : gameplayPose);
}

void LevelSet::ApplyCameraPose(const CameraPose& pose) const {
    cameraRig->SetPosition(pose.position);
    cameraRig->SetEulerAngles(pose.eulerAngles);
    mainCamera->fieldOfView = pose.fieldOfView;
    if (gun.waterGun) {
        gun.waterGun->LookAt(kDefaultAim);
    }
}

CameraPose LevelSet::PoseForItem(const Engine::Bounds& itemBounds, bool bigItem) const {
    constexpr float kMargin = 0.05f;  // of the view, kept free on every side
    // World units the camera backs off per try.
    constexpr float kStep = 0.05f * LevelSet::kStageScale;
    const CameraPose base = bigItem ? bigItemPose : gameplayPose;
    const glm::vec3 top = (bigItem ? bigPodium : smallPodium).rotateObject->position();
    // The item at any turn of the turntable: its bounding cylinder about the turntable's axis.
    const float radius = glm::length(
        glm::vec2(std::max(std::abs(itemBounds.min().x), std::abs(itemBounds.max().x)),
                  std::max(std::abs(itemBounds.min().z), std::abs(itemBounds.max().z))));
    std::vector<glm::vec3> rim;
    for (int i = 0; i < 24; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 24.0f;
        for (float y : {itemBounds.min().y, itemBounds.max().y}) {
            rim.push_back(top + glm::vec3(radius * std::cos(angle), y, radius * std::sin(angle)));
        }
    }
    const glm::vec3 rigPosition = cameraRig->position();
    const glm::quat rigRotation = cameraRig->rotation();
    const float fieldOfView = mainCamera->fieldOfView;
    CameraPose pose = base;
    const glm::vec3 back = -glm::normalize(Transform::EulerToQuaternion(base.eulerAngles) *
                                           glm::vec3(0.0f, 0.0f, 1.0f));
    for (int tries = 0; tries < 200; ++tries) {
        cameraRig->SetPositionAndRotation(pose.position,
                                          Transform::EulerToQuaternion(pose.eulerAngles));
        mainCamera->fieldOfView = pose.fieldOfView;
        const bool fits = std::all_of(rim.begin(), rim.end(), [&](const glm::vec3& point) {
            const glm::vec3 v = mainCamera->WorldToViewportPoint(point);
            return v.x > kMargin && v.x < 1.0f - kMargin && v.y > kMargin && v.y < 1.0f - kMargin;
        });
        if (fits) {
            break;
        }
        pose.position += back * kStep;
    }
    cameraRig->SetPositionAndRotation(rigPosition, rigRotation);
    mainCamera->fieldOfView = fieldOfView;
    return pose;
}

Engine::Bounds LevelSet::BoundsIn(const GameObject& object, const Transform& space) {
    bool any = false;
    Engine::Bounds bounds;
    for (const Engine::MeshFilter* filter :
         object.GetComponentsInChildren<Engine::MeshFilter>(true)) {
        if (!filter->mesh()) {
            continue;
        }
        const Engine::Bounds local = filter->mesh()->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 point((corner & 1) ? local.max().x : local.min().x,
                                  (corner & 2) ? local.max().y : local.min().y,
                                  (corner & 4) ? local.max().z : local.min().z);
            const glm::vec3 inSpace =
                space.InverseTransformPoint(filter->transform()->TransformPoint(point));
            if (!any) {
                bounds = Engine::Bounds::FromMinMax(inSpace, inSpace);
                any = true;
            } else {
                bounds.Encapsulate(inSpace);
            }
        }
    }
    return bounds;
}

void PrepareLevelSetTrees(bool bigItem) {
    Engine::Physics::PrepareMeshTree(Prop("work_table").model.mesh);
    Engine::Physics::PrepareMeshTree(
        Prop(bigItem ? "turntable_big" : "turntable_small").model.mesh);
}

LevelSet BuildLevelSet(Transform* parent) {
    Engine::World::BuildScope scope(Engine::World::Current());
    LevelSet set;
    set.root = GameObject::Create("LevelSet", parent);
    Transform* root = set.root->transform();

    // The room and its furniture, grown so that washable items fit the spray, and lowered so
    // that the small turntable's top stands at LevelSet::kTurntableTopHeight.
    const auto& tableAnchors = Prop("work_table").model.anchors;
    const float smallTopHeight =
        tableAnchors.at("smallTurntable").y + Prop("turntable_small").model.anchors.at("top").y;
    set.stage = GameObject::Create("Stage", root)->transform();
    set.stage->SetLocalScale(glm::vec3(LevelSet::kStageScale));
    set.stage->SetLocalPosition(glm::vec3(
        0.0f, LevelSet::kTurntableTopHeight - smallTopHeight * LevelSet::kStageScale, 0.0f));
    set.room = BuildRoomBackdrop(set.stage);
    set.workTable = AddProp("WorkTable", "work_table", set.stage, true, true);
    set.bigPodium =
        BuildTurntable("BigPodium", "turntable_big", set.stage, tableAnchors.at("bigTurntable"));
    set.smallPodium = BuildTurntable("SmallPodium", "turntable_small", set.stage,
                                     tableAnchors.at("smallTurntable"));
    set.ShowPodium(false);

    // Offsets from a turntable's top in the props' own units, and so grown with the stage.
    const auto above = [](glm::vec3 top, glm::vec3 offset) {
        return top + offset * LevelSet::kStageScale;
    };
    const glm::vec3 smallTop = set.smallPodium.rotateObject->position();
    const glm::vec3 bigTop = set.bigPodium.rotateObject->position();
    set.gameplayPose = PoseLookingAt(above(smallTop, {0.0f, 1.6f, -3.65f}),
                                     above(smallTop, {0.0f, 0.52f, 0.0f}), 40.0f);
    set.bigItemPose =
        PoseLookingAt(above(bigTop, {0.0f, 2.9f, -7.4f}), above(bigTop, {0.0f, 0.8f, 0.0f}), 44.0f);

    set.cameraRig = AddAnchor("CameraRig", root, glm::vec3(0.0f));
    GameObject* cameraObject = GameObject::Create("Main Camera", set.cameraRig);
    cameraObject->SetTag("MainCamera");
    set.mainCamera = cameraObject->AddComponent<Engine::Camera>();
    set.mainCamera->clearFlags = Engine::CameraClearFlags::Gradient;
    set.mainCamera->backgroundColor = {0.93f, 0.90f, 0.98f, 1.0f};
    set.mainCamera->backgroundTopColor = {0.62f, 0.74f, 0.95f, 1.0f};
    set.mainCamera->nearClipPlane = 0.1f;
    set.mainCamera->farClipPlane = 80.0f;
    set.mainCamera->followSafeArea = true;
    set.mainCamera->cullingMask &= ~((1u << kItemPreviewLayer) | (1u << kAuctionPreviewLayer));
    set.ApplyCameraPose(false);

    GameObject* lightObject = GameObject::Create("Directional Light", root);
    lightObject->transform()->SetEulerAngles({48.0f, 28.0f, 0.0f});
    set.light = lightObject->AddComponent<Engine::Light>();
    set.light->color = {1.0f, 0.96f, 0.90f};
    set.light->intensity = 1.0f;
    set.light->ambientSkyColor = {0.66f, 0.72f, 0.86f};
    set.light->ambientGroundColor = {0.50f, 0.42f, 0.38f};

    // The gun rides on the camera rig, low and to the right of the view, so it keeps its place
    // on screen in either pose; it starts aimed at the item's middle.
    set.gun = BuildGunRig(set.cameraRig, root, kGunInRig, LevelSet::kDefaultAim);

    ScaleEffect(*set.gun.splashParticles, LevelSet::kStageScale);

    set.winConfetti = AddEffect("WinConfetti", root, ParticlePresets::Confetti, false);
    ScaleEffect(*set.winConfetti, LevelSet::kStageScale);
    set.winConfetti->transform()->SetLocalPosition(above(smallTop, {0.0f, 1.6f, 0.2f}));
    set.winConfetti->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // bursting up
    set.mudParticles = AddEffect("MudParticles", root, ParticlePresets::Mud, false);
    ScaleEffect(*set.mudParticles, LevelSet::kStageScale);
    set.tutContent = GameObject::Create("TutContent", root);
    set.tutContent->transform()->SetLocalPosition(above(smallTop, {0.0f, 0.4f, -1.0f}));
    set.tutContent->SetActive(false);
    set.textVFXPos = AddAnchor("TextVFXPos", root, above(smallTop, {0.0f, 1.9f, -0.6f}));
    set.defaultEggPos = AddAnchor("DefaultEggPos", root, smallTop);
    set.smashEggPos = AddAnchor("SmashEggPos", root, above(smallTop, {0.0f, 0.15f, -0.35f}));
    set.eggHolder = AddAnchor("EggHolder", root, smallTop);
    // The pieces of a broken rock ride with the holder to the hammer.
    set.crackHolder = AddAnchor("CrackHolder", set.eggHolder, glm::vec3(0.0f));
    // The middle of a rock standing at smashEggPos (the rocks stand about 4.3 world units).
    set.hammerAnchor =
        AddAnchor("HammerAnchor", root, above(set.smashEggPos->position(), {0.0f, 0.88f, 0.0f}));
    BuildHammerRig(set);
    // The rock fills the middle of the view, the hammer's orbit at its right.
    const glm::vec3 rockMiddle = set.hammerAnchor->position();
    set.smashPose = PoseLookingAt(above(rockMiddle, {0.3f, 1.4f, -6.7f}),
                                  above(rockMiddle, {0.3f, -0.05f, 0.0f}), 40.0f);
    return set;
}

}  // namespace Content
