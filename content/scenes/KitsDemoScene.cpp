/*
 * Builds a small demo in which a rock hangs briefly, falls, breaks on the floor and sets off
 * confetti, while a ball moves on its own tweens. The rock's dropper drives the sequence through
 * the fracture body; the confetti only watches that body, so neither component knows the other.
 * The rock must therefore be built before the confetti, while the stage and the ball depend on
 * neither.
 */
#include "content/scenes/KitsDemoScene.h"

#include "content/effects/ParticlePresets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Routine.h"
#include "engine/Core/World.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Fracture/ShellFracture.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Tween/Tween.h"

namespace Content {

using namespace Engine;

namespace {

// Holds the rock up for a moment, then lets it fall and shatter on the floor.
class RockDropper : public Component {
public:
    float holdSeconds = 0.25f;

protected:
    void Start() override { StartRoutine(Drop(), "drop"); }

private:
    // Runs as a coroutine over several frames: wait, release, wait for contact, break. Each step
    // looks the body up again, since it may have gone during the wait.
    Routine Drop() {
        co_await Wait(holdSeconds);
        if (auto* body = GetComponent<FractureBody>()) {
            body->Activate();
        }
        // The flag stays set once raised, so a contact that comes before this wait begins still
        // counts.
        co_await WaitUntil([this] { return touchedFloor_; });
        if (auto* body = GetComponent<FractureBody>()) {
            body->Demolish();
        }
    }

    // Subscribing in Awake puts the listener in place before Start begins the drop. Any contact
    // raises the flag, whatever was hit; without a collider it is never raised and the routine
    // keeps waiting.
    void Awake() override {
        if (auto* collider = GetComponent<Collider>()) {
            collider->collisionEntered += [this](const Collision&) { touchedFloor_ = true; };
        }
    }

    bool touchedFloor_ = false;
};

// Plays its particle system when the rock breaks apart.
class BurstOnShatter : public Component {
public:
    Ref<FractureBody> watched;

protected:
    void Update() override {
        // An empty reference can mean never assigned or since destroyed, and WasSet tells them
        // apart. A destroyed body counts as shattered, while an unassigned one never fires. The
        // fired flag limits the burst to one.
        if (!fired_ && watched.WasSet() && (!watched || watched->demolished())) {
            fired_ = true;
            if (auto* particles = GetComponent<ParticleSystem>()) {
                particles->Play();
            }
        }
    }

private:
    bool fired_ = false;
};

}  // namespace

void BuildKitsDemoStage() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(glm::vec3(0.0f, 3.4f, -8.5f));
    // The view drops 2.1 units over a distance of 8.5, so the camera looks down by about 14
    // degrees.
    cameraObject->transform()->LookAt(glm::vec3(0.0f, 1.3f, 0.0f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 45.0f;
    camera->clearFlags = CameraClearFlags::Gradient;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(glm::vec3(50.0f, 30.0f, 0.0f));
    sun->AddComponent<Light>();

    GameObject* floor = GameObject::Create("Floor");
    // The box is 0.5 thick and centred at -0.25, which puts its top at height 0.
    floor->transform()->SetPosition(glm::vec3(0, -0.25f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(glm::vec3(12, 0.5f, 12));
    GameObject* floorLook = GameObject::Create("Floor Look", floor->transform());
    // Lifts the visible plane by half the box's thickness, so it lies level with the surface that
    // objects land on. The plane is 40 units wide against the collider's 12, so the floor is seen
    // well past the solid part.
    floorLook->transform()->SetLocalPosition(glm::vec3(0, 0.25f, 0));
    floorLook->AddComponent<MeshFilter>()->SetMesh(Primitives::Plane(glm::vec2(40.0f)));
    auto floorMaterial =
        std::make_shared<Material>(MaterialKind::Lit, glm::vec4(0.93f, 0.89f, 0.84f, 1));
    floorMaterial->gloss = 0.15f;
    floorLook->AddComponent<MeshRenderer>()->SetMaterial(floorMaterial);
}

FractureBody* BuildKitsDemoPhysics() {
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition(glm::vec3(0, 2.2f, 0));
    rock->transform()->SetEulerAngles(glm::vec3(8, 25, -5));
    rock->transform()->SetLocalScale(glm::vec3(0.8f));
    // One mesh serves the renderer, the fracture body, the split and the collider, so the pieces
    // match the rock that is seen and hit.
    const auto mesh = ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 11));
    rock->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto stone = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(0.62f, 0.55f, 0.50f, 1));
    stone->name = "rock";
    stone->gloss = 0.2f;
    auto inside = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(0.80f, 0.66f, 0.52f, 1));
    inside->name = "rock inside";
    inside->gloss = 0.1f;
    auto* look = rock->AddComponent<MeshRenderer>();
    look->SetMaterials({stone, inside});
    look->SetContactShadow(true);
    auto* body = rock->AddComponent<FractureBody>();
    body->mesh = mesh;
    // Same materials in the same order as on the renderer; change both lists together.
    body->materials = {stone, inside};
    ShellFractureOptions cut;
    cut.pieces = 14;
    cut.seed = 5;
    // The 14 pieces are cut while the scene is built, so the break itself has no cutting to do.
    // The fixed seed keeps the cut the same from run to run.
    body->fragments = std::make_shared<const FragmentList>(ShellFracture::Split(*mesh, cut));
    // Holds the rock in the air until the dropper activates it, 0.25 seconds after its routine
    // starts.
    body->SetSimulationType(FractureSimulation::Inactive);
    auto* collider = rock->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    rock->AddComponent<Rigidbody>()->SetMass(4.0f);
    rock->AddComponent<RockDropper>();
    return body;
}

void BuildKitsDemoParticles(FractureBody* rock) {
    GameObject* confetti = GameObject::Create("Confetti");
    confetti->transform()->SetPosition(glm::vec3(0, 0.4f, 1.5f));
    confetti->transform()->SetEulerAngles(glm::vec3(-90, 0, 0));  // emit upward
    ParticlePresets::Confetti(*confetti->AddComponent<ParticleSystem>());
    confetti->AddComponent<BurstOnShatter>()->watched = rock;
}

void BuildKitsDemoTween() {
    GameObject* ball = GameObject::Create("Tweened Ball");
    ball->transform()->SetPosition(glm::vec3(-1.1f, 2.5f, -1.2f));
    ball->AddComponent<MeshFilter>()->SetMesh(Primitives::Sphere(0.45f, 48, 24));
    auto gold =
        std::make_shared<Material>(MaterialKind::Finished, glm::vec4(1.0f, 0.80f, 0.35f, 1));
    gold->metallic = 0.85f;
    gold->gloss = 0.8f;
    auto* look = ball->AddComponent<MeshRenderer>();
    look->SetMaterial(gold);
    look->SetContactShadow(true);
    // Bobs between 2.5 and 3.1; with 0.8 seconds each way, a full cycle takes 1.6 seconds.
    Tween::MoveY(ball->transform(), 3.1f, 0.8f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    // A full turn ends in the orientation it began with, so restarting shows no jump, and linear
    // easing keeps the speed even across the seam. It runs alongside the bobbing because one
    // changes rotation and the other height.
    Tween::Rotate(ball->transform(), glm::vec3(0.0f, 360.0f, 0.0f), 2.0f, RotateMode::FullTurns)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

void RegisterKitsDemoScene() {
    SceneManager::Register("kits-demo", [] {
        // One scope spans all the parts, so references such as the confetti's watched rock are set
        // before any Awake.
        World::BuildScope scope(World::Current());
        BuildKitsDemoStage();
        FractureBody* rock = BuildKitsDemoPhysics();
        BuildKitsDemoParticles(rock);
        BuildKitsDemoTween();
    });
}

}  // namespace Content
