#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"

namespace Engine {
class Animator;
class AudioSource;
class AnimatorController;
class Camera;
class GameObject;
class Light;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Content {

// Where the gameplay camera rig stands (world units, Euler degrees) and how wide it sees.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};
    float fieldOfView = 40.0f;
};

// One turntable: the stand stays put, `rotateObject` turns about its Y axis and carries the item
// at its local origin (the platter's top).
struct Turntable {
    Engine::GameObject* podium = nullptr;
    Engine::Transform* rotateObject = nullptr;
};

// The water gun. `waterGun` is the pivot the aim turns (its forward is the aim); `shootPoint` is
// the muzzle, its forward the stream's direction; `waterStream` is the stream, which starts at the
// muzzle and is one world unit long per 0.6 of its z scale, hidden until the gun sprays. Every
// skin's model sits under the pivot with its muzzle on `shootPoint` (one active at a time).
struct GunRig {
    Engine::GameObject* root = nullptr;
    Engine::Animator* animator = nullptr;  // bools "switchGun", "showGun", "hideGun"
    Engine::Transform* waterGun = nullptr;
    Engine::Transform* shootPoint = nullptr;
    Engine::Transform* startShotPoint = nullptr;  // the aim's origin, at the pivot at rest
    Engine::Transform* posControl = nullptr;
    Engine::GameObject* waterStream = nullptr;
    std::vector<Engine::GameObject*> listSkinGun;  // one model per gun skin id, in id order
    // The idle effects, shown exactly while the water gun or the foam gun is the active one:
    // drips from the nozzle, or bubbles and the soap canisters and nozzle fitted over the gun.
    Engine::GameObject* gunWaterPar = nullptr;
    Engine::GameObject* gunFoamPar = nullptr;
    // The stream effects at the muzzle (spray along the stream), hidden until the gun sprays;
    // each plays while shown, from a child whose scale sets the spray's size.
    Engine::GameObject* waterVFX = nullptr;
    Engine::GameObject* foamVFX = nullptr;
    // Drops bursting where the stream hits (world space; looping once played).
    Engine::ParticleSystem* splashParticles = nullptr;
    // The two spray loops, playing silently from the start; the gun's controller sets their
    // volumes (0 or 1). Without the built sounds they have no clip.
    Engine::AudioSource* waterIdle = nullptr;
    Engine::AudioSource* waterHit = nullptr;
};

// The GamePlay scene's level set, as BuildLevelSet makes it. Everything stands in one room: the
// work table under the origin, the item's turntable on it with its top at y = kTurntableTopHeight
// (items stand around x = z = 0, their middle near the default aim point (0, 2.5, 0)), the
// camera in front (-z). The room and its furniture stand on `stage`, grown by kStageScale from the
// props' own units so that washable items (kWashItemSize tall) fit them; a turntable's
// `rotateObject` has world scale 1, so an item or rock on it keeps its own scale.
struct LevelSet {
    // Where the gun points at rest: the aim point the gun's controller starts from.
    static constexpr glm::vec3 kDefaultAim{0.0f, 2.5f, 0.0f};
    static constexpr float kStageScale = 2.5f;
    static constexpr float kTurntableTopHeight = 0.7f;

    Engine::GameObject* root = nullptr;
    Engine::Transform* stage = nullptr;  // the room, the work table and the turntables
    Engine::GameObject* room = nullptr;
    Engine::GameObject* workTable = nullptr;
    Turntable bigPodium;
    Turntable smallPodium;

    // The rig carries the gameplay pose and the gun; the camera sits at its local origin (the
    // gun's follow moves the camera's local position a little).
    Engine::Transform* cameraRig = nullptr;
    Engine::Camera* mainCamera = nullptr;  // tagged "MainCamera"
    CameraPose gameplayPose;               // items on the small turntable
    CameraPose bigItemPose;                // items on the big turntable
    CameraPose smashPose;                  // a rock at smashEggPos with the hammer beside it
    Engine::Light* light = nullptr;

    GunRig gun;

    // Mud flung off where the stream hits dirt (the cleaner moves it and plays it).
    Engine::ParticleSystem* mudParticles = nullptr;
    // Confetti bursting up above the item at the end of a level.
    Engine::ParticleSystem* winConfetti = nullptr;

    // Anchors of the level flow (empty objects unless said otherwise).
    Engine::GameObject* tutContent = nullptr;  // the first-level hint, hidden
    Engine::Transform* textVFXPos = nullptr;   // where praise texts appear
    Engine::Transform* eggHolder = nullptr;    // the rock's holder (rock levels)
    Engine::Transform* crackHolder = nullptr;  // parent of crack pieces, under eggHolder
    Engine::Transform* smashEggPos = nullptr;
    Engine::Transform* defaultEggPos = nullptr;
    // Where the hammer object is put: the middle of a rock standing at smashEggPos.
    Engine::Transform* hammerAnchor = nullptr;
    Engine::GameObject* hammer = nullptr;  // the hammer rig under hammerAnchor, hidden

    // The turntable of an item (big or small); the other is hidden.
    Turntable& ShowPodium(bool bigItem);
    // Moves the camera rig (and the gun on it) to the pose for a big or a small item, or to
    // `pose`; the gun points at kDefaultAim again.
    void ApplyCameraPose(bool bigItem) const;
    void ApplyCameraPose(const CameraPose& pose) const;
    // The turntable's pose, backed off along its view as far as needed for an item with these
    // local bounds (standing on the turntable) to stay inside the view at every turn of it.
    // Uses the screen's current aspect.
    CameraPose PoseForItem(const Engine::Bounds& itemBounds, bool bigItem) const;
    // The bounds of every mesh under `object` (inactive ones too), in `space`'s local
    // coordinates: what PoseForItem takes for an item under a turntable's `rotateObject`.
    static Engine::Bounds BoundsIn(const Engine::GameObject& object,
                                   const Engine::Transform& space);
};

// The gun's state machine: "Shown" (idle), "Hidden", "Showing", "Hiding" and "Switching", driven
// by the bools "showGun", "hideGun" and "switchGun". The switch clip lowers the gun out of sight,
// raises "EventOnSwitchGun" at its lowest point and "EventOnEndSwitchGun" when it is back, then
// holds until "switchGun" is cleared.
std::shared_ptr<const Engine::AnimatorController> GunAnimatorController();
// Seconds of the switch clip, and the moment its first event fires.
constexpr float kGunSwitchSeconds = 1.0f;
constexpr float kGunSwitchEventSeconds = 0.45f;

// Builds the level set under `parent` in the current world (inside a build scope, so fields are
// wired before Awake). The small turntable is shown, the camera has the gameplay pose, the gun
// shows skin 0 with the water gun active.
LevelSet BuildLevelSet(Engine::Transform* parent = nullptr);

// Starts the triangle trees of the work table and of the platter of the turntable an item stands
// on (the big one when `bigItem`) on the physics workers, so that they build beside the scene's
// building instead of holding up its first physics step. Builds those props' models if need be.
void PrepareLevelSetTrees(bool bigItem);

}  // namespace Content
