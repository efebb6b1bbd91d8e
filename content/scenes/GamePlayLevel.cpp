/*
 * Adds the gameplay components to a finished level set and connects them to its objects and to
 * each other. The turntable movers come first because the level flow stores pointers to them; the
 * flow, the home views and the gun's controller with its cleaner follow. Camera and gun placements
 * are kept as empty objects whose transforms the home manager reads. The level's camera pose is
 * recomputed later through a callback, once the level's item is known.
 */
#include "content/scenes/GamePlayLevel.h"

#include "content/scenes/GunControl.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/Camera.h"
#include "engine/UI/RectTransform.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/DirtHighlight.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/home/HomeManager.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;

// Where the gun waits out of sight in the home view: lower and tipped down, so that it rises
// into view as the level view opens.
constexpr glm::vec3 kGunHomeDrop{0.0f, -0.9f, 0.0f};
// Degrees about x, applied on top of the gun's level rotation.
constexpr glm::vec3 kGunHomeTilt{25.0f, 0.0f, 0.0f};
// The praise texts' place, as a share of the screen from its bottom left.
constexpr glm::vec2 kPraiseAnchor{0.5f, 0.66f};

// Makes an empty object that serves only as a stored position and rotation.
Transform* PoseObject(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->transform();
}

// Puts `pose` (world) on a pose object beside the camera rig.
void PlaceCameraPose(Transform* poseObject, const CameraPose& pose) {
    // Set in world space, so the parent's own placement does not shift the pose.
    poseObject->SetPosition(pose.position);
    poseObject->SetRotation(Transform::EulerToQuaternion(pose.eulerAngles));
}

PlayerMovement* AddMover(const Turntable& turntable) {
    auto* mover = turntable.podium->AddComponent<PlayerMovement>();
    mover->rotateObject = turntable.rotateObject;
    return mover;
}

// Gives the home manager its camera, table and gun, and the poses to move them between. It reads
// the gun's current local pose as the level pose, so the gun must still be where the level set put
// it.
void BuildHomeViews(const LevelSet& set, HomeManager& home) {
    Transform* rigParent = set.cameraRig->parent();
    home.camControl = set.cameraRig;
    home.mainCam = set.mainCamera;
    home.table = set.workTable->transform();
    // The set stands at its level size in both views.
    home.tableHomeScale = home.tableGameplayScale = set.workTable->transform()->localScale().x;

    // The camera poses hang beside the rig, not under it: as children they would move along with
    // the rig that is meant to reach them.
    Transform* gameplayPose = PoseObject("CamGameplayPos", rigParent);
    PlaceCameraPose(gameplayPose, set.gameplayPose);
    Transform* smashPose = PoseObject("CamSmashEggPos", rigParent);
    PlaceCameraPose(smashPose, set.smashPose);
    home.camGameplayPos = gameplayPose;
    home.camSmashEggPos = smashPose;
    // Both views start with the same field of view, so switching between them does not zoom.
    home.homeFOV = home.gameplayFOV = set.gameplayPose.fieldOfView;

    Transform* gun = set.gun.root->transform();
    home.gun = gun;
    // The gun's poses do hang under the rig, because they are local to the camera and must travel
    // with it.
    Transform* gunGameplay = PoseObject("GunGameplayPos", set.cameraRig);
    gunGameplay->SetLocalPosition(gun->localPosition());
    gunGameplay->SetLocalRotation(gun->localRotation());
    Transform* gunHome = PoseObject("GunHomePos", set.cameraRig);
    // A gun at local height -0.5 would wait at -1.4. The tilt is multiplied on the left, so it
    // turns about the rig's axes and not the gun's own.
    gunHome->SetLocalPosition(gun->localPosition() + kGunHomeDrop);
    gunHome->SetLocalRotation(Transform::EulerToQuaternion(kGunHomeTilt) * gun->localRotation());
    home.gunGameplayPos = gunGameplay;
    home.gunHomePos = gunHome;

    // The level view backs off from the turntable's pose just enough for the level's item (or
    // its rock) to stay in view at every turn.
    home.fitGameplayView = [set, gameplayPose](HomeManager& manager) {
        // This runs long after the build, so the lambda holds its own copy of `set`; a reference
        // would outlive the caller's local one.
        GameManager* flow = GameManager::TryInstance();
        const ItemCollectionInfo* record = flow ? flow->LevelRecord() : nullptr;
        GameObject* target = flow ? flow->TargetObject() : nullptr;
        // Without a record or a target object the earlier pose and field of view stay in force.
        if (!record || !target) {
            return;
        }
        // The item's size class picks the turntable, and the bounds below are measured relative to
        // that turntable's turning part.
        const Turntable& podium = record->bigItem ? set.bigPodium : set.smallPodium;
        const CameraPose pose =
            set.PoseForItem(LevelSet::BoundsIn(*target, *podium.rotateObject), record->bigItem);
        // The pose object is updated in place. The home manager already points to it, so it needs
        // no new pointer.
        PlaceCameraPose(gameplayPose, pose);
        manager.homeFOV = manager.gameplayFOV = pose.fieldOfView;
    };
}

}  // namespace

GamePlayLevel BuildGamePlayLevel(const LevelSet& set, Transform* praiseParent) {
    Engine::World::BuildScope scope(Engine::World::Current());
    GamePlayLevel level;
    level.bigPodium = AddMover(set.bigPodium);
    level.smallPodium = AddMover(set.smallPodium);

    // Without an interface parent, praise texts fall back to the level set's own anchor.
    Transform* praise = set.textVFXPos;
    if (praiseParent) {
        GameObject* anchor =
            GameObject::Create<Engine::UI::RectTransform>("TextVFXPos", praiseParent);
        // The cast holds because the object was created with a RectTransform as its transform.
        auto* rect = static_cast<Engine::UI::RectTransform*>(anchor->transform());
        // Equal anchors and zero size shrink the rect to a point: on a 1080 by 1920 parent it lies
        // at (540, 1267).
        rect->SetAnchors(kPraiseAnchor, kPraiseAnchor);
        rect->SetSizeDelta(glm::vec2(0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
        praise = rect;
    }

    GameManager* flow =
        GameObject::Create("GameManager", set.root->transform())->AddComponent<GameManager>();
    flow->winConfetti = set.winConfetti;
    // Begins with the small turntable; the flow also gets both movers below.
    flow->rotateObject = set.smallPodium.rotateObject->gameObject();
    flow->tutContent = set.tutContent;
    flow->hammer = set.hammer;
    flow->eggHolder = set.eggHolder;
    flow->crackHolder = set.crackHolder;
    flow->smashEggPos = set.smashEggPos;
    flow->defaultEggPos = set.defaultEggPos;
    flow->bigPodium = level.bigPodium;
    flow->smallPodium = level.smallPodium;
    flow->textVFXPos = praise;
    level.gameManager = flow;

    HomeManager* home =
        GameObject::Create("HomeManager", set.root->transform())->AddComponent<HomeManager>();
    BuildHomeViews(set, *home);
    level.homeManager = home;

    GameObject* controller = GameObject::Create("GameController", set.root->transform());
    level.playerController = controller->AddComponent<PlayerController>();
    level.cleaner = controller->AddComponent<Cleaner>();
    WireGunController(*level.playerController, set);
    // Controller, cleaner and highlight share one object, and the first and last work on this same
    // cleaner.
    level.playerController->cleaner = level.cleaner;
    level.cleaner->mudParticles = set.mudParticles;
    controller->AddComponent<DirtHighlight>()->cleaner = level.cleaner;
    return level;
}

}  // namespace Content
