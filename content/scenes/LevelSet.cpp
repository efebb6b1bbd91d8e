#include "content/scenes/LevelSet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/effects/ParticlePresets.h"
#include "content/items/ItemKit.h"
#include "content/items/ItemLooks.h"
#include "content/items/ItemTemplates.h"
#include "content/props/PropModels.h"
#include "content/scenes/LevelSetRoom.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;

// --- Props: built once per process, shared by every level set ---

struct PropAssets {
    PropModel model;
    std::vector<std::shared_ptr<Engine::Material>> materials;
};

PropAssets MakePropAssets(PropModel model) {
    PropAssets assets;
    for (const ItemSurface& surface : model.surfaces) {
        std::shared_ptr<Engine::Texture> pattern;
        if (!surface.pattern.empty()) {
            pattern = BakeSurfaceTexture(surface);
        }
        assets.materials.push_back(
            MakeLookMaterial(surface, ItemLook::Clean, std::move(pattern), model.mesh->name));
    }
    assets.model = std::move(model);
    return assets;
}

const PropAssets& Prop(const std::string& key) {
    static std::map<std::string, PropAssets> cache;
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, MakePropAssets(BuildProp(key))).first;
    }
    return found->second;
}

GameObject* AddMeshObject(const std::string& name, Transform* parent,
                          std::shared_ptr<Engine::Mesh> mesh,
                          std::vector<std::shared_ptr<Engine::Material>> materials,
                          bool contactShadow) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<Engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterials(std::move(materials));
    renderer->SetContactShadow(contactShadow);
    return object;
}

// A prop; a solid one gets a collider of its shape, so the stream meets it.
GameObject* AddProp(const std::string& name, const std::string& key, Transform* parent,
                    bool contactShadow, bool solid = false) {
    const PropAssets& prop = Prop(key);
    GameObject* object =
        AddMeshObject(name, parent, prop.model.mesh, prop.materials, contactShadow);
    if (solid) {
        object->AddComponent<Engine::MeshCollider>()->SetSharedMesh(prop.model.mesh);
    }
    return object;
}

// A particle effect on its own object; `whenShown` makes it play whenever the object is shown.
Engine::ParticleSystem* AddEffect(const std::string& name, Transform* parent,
                                  void (*preset)(Engine::ParticleSystem&), bool whenShown) {
    auto* effect = GameObject::Create(name, parent)->AddComponent<Engine::ParticleSystem>();
    preset(*effect);
    effect->main.playOnAwake = whenShown;
    return effect;
}

// Fine mist along the stream, small enough this near the camera.
void Mist(Engine::ParticleSystem& s) {
    ParticlePresets::StreamMist(s);
    s.main.startSize = Engine::MinMaxCurve::Between(0.015f, 0.04f);
}

// Foam sprayed along the stream: bubbles instead of mist.
void FoamSpray(Engine::ParticleSystem& s) {
    ParticlePresets::StreamMist(s);
    s.main.startSpeed = Engine::MinMaxCurve::Between(2.0f, 3.5f);
    s.main.startSize = Engine::MinMaxCurve::Between(0.02f, 0.06f);
    s.main.startColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    s.main.gravityModifier = 0.1f;
    s.emission.rateOverTime = 45.0f;
    s.renderer.texture = "bubble";
}

// A slow drip from the water gun's nozzle.
void Drips(Engine::ParticleSystem& s) {
    ParticlePresets::StreamMist(s);
    s.main.startLifetime = Engine::MinMaxCurve::Between(0.5f, 0.8f);
    s.main.startSpeed = Engine::MinMaxCurve::Between(0.05f, 0.2f);
    s.main.startSize = Engine::MinMaxCurve::Between(0.025f, 0.045f);
    s.main.gravityModifier = 1.0f;
    s.main.simulationSpace = Engine::ParticleSimulationSpace::World;
    s.emission.rateOverTime = 2.5f;
}

// Bubbles drifting off the foam nozzle.
void IdleBubbles(Engine::ParticleSystem& s) {
    ParticlePresets::BubbleBurst(s);
    s.main.looping = true;
    s.main.duration = 1.0f;
    s.main.startSize = Engine::MinMaxCurve::Between(0.03f, 0.07f);
    s.main.startSpeed = Engine::MinMaxCurve::Between(0.1f, 0.3f);
    s.emission.bursts.clear();
    s.emission.rateOverTime = 4.0f;
    s.shape.radius = 0.03f;
}

void LoopingSplash(Engine::ParticleSystem& s) {
    ParticlePresets::Splash(s);
    s.main.looping = true;  // keeps bursting while the stream stays on something
    // Drops sized for items a unit or so tall.
    s.main.startSize = Engine::MinMaxCurve::Between(0.03f, 0.07f);
    s.main.startSpeed = Engine::MinMaxCurve::Between(1.2f, 2.6f);
}

Transform* AddAnchor(const std::string& name, Transform* parent, glm::vec3 localPosition) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(localPosition);
    return object->transform();
}

// --- Turntables ---

Turntable BuildTurntable(const std::string& name, const std::string& key, Transform* parent,
                         glm::vec3 position) {
    Turntable table;
    table.podium = GameObject::Create(name, parent);
    table.podium->transform()->SetLocalPosition(position);
    const glm::vec3 top = Prop(key).model.anchors.at("top");
    table.rotateObject = AddAnchor("RotateObject", table.podium->transform(), top);
    // The platter turns with the item it carries.
    GameObject* platter = AddProp("Platter", key, table.rotateObject, true, true);
    platter->transform()->SetLocalPosition(-top);
    return table;
}

// --- The gun ---

// The gun models' size in the level set (they are modelled about a unit long).
constexpr float kGunModelScale = 0.5f;

// The common muzzle of every skin, in the pivot's space: skin 0's, with its pivot anchor on the
// pivot.
glm::vec3 CommonMuzzle() {
    const auto& anchors = Prop("gun_0").model.anchors;
    return anchors.at("muzzle") - anchors.at("pivot");
}

// A soap canister pair and a flared nozzle fitted over any skin (the foam gun).
PropAssets FoamAttachment() {
    const glm::vec3 muzzle = CommonMuzzle();
    ItemKit kit(EdgeFor(1.0f, 1));
    const MeshBuilder& mb = kit.mesh;
    const int canister =
        kit.Surface("soap canister", Hex(0xFFF4FA), 0.85f, 0.0f, "bands", Hex(0xFF8FB8), 6);
    const int nozzle = kit.Surface("foam nozzle", Hex(0xFF6FA8), 0.8f);
    const int foam = kit.Surface("foam", Hex(0xFFFFFF), 0.7f);
    const int caps = kit.Surface("canister caps", Hex(0xE8ECF5), 0.9f, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(mb.Capsule({side * 0.2f, 0.06f, -0.22f}, {side * 0.2f, 0.06f, 0.16f}, 0.085f),
                canister);
        MeshPart cap = mb.Cylinder(0.05f, 0.04f, 0.012f);
        cap.Rotate(-1.5707963f, glm::vec3(1, 0, 0)).Translate({side * 0.2f, 0.06f, -0.3f});
        kit.Add(cap, caps);
        MeshPart strap = mb.Torus(0.155f, 0.018f);
        strap.Rotate(1.5707963f, glm::vec3(1, 0, 0)).Translate({0.0f, 0.0f, -0.03f + side * 0.1f});
        strap.Scale({1.4f, 0.85f, 1.0f});
        kit.Add(strap, caps);
    }
    MeshPart funnel = mb.Cone(0.045f, 0.1f, 0.16f, 0.012f);
    funnel.Rotate(1.5707963f, glm::vec3(1, 0, 0)).Translate(muzzle - glm::vec3(0, 0, 0.14f));
    kit.Add(funnel, nozzle);
    // A puff of foam resting in the funnel's mouth.
    const glm::vec3 puffs[] = {
        {0.0f, 0.02f, 0.0f}, {0.05f, -0.02f, 0.01f}, {-0.05f, -0.01f, 0.0f}, {0.0f, -0.05f, 0.01f}};
    for (const glm::vec3& offset : puffs) {
        MeshPart puff = mb.Sphere(0.045f);
        puff.Translate(muzzle + offset + glm::vec3(0.0f, 0.0f, 0.015f));
        kit.Add(puff, foam);
    }
    ItemModel model = kit.Build("foam_attachment");
    PropModel prop;
    prop.mesh = model.mesh;
    prop.surfaces = model.surfaces;
    return MakePropAssets(std::move(prop));
}

const PropAssets& FoamAttachmentAssets() {
    static const PropAssets assets = FoamAttachment();
    return assets;
}

// The water jet: a tapered tube from the muzzle along +z, 1 / 0.6 units long, so that a z scale
// of 0.6 r makes it r long; a clear outer sleeve around a brighter core.
PropAssets StreamAssets() {
    constexpr float length = 1.0f / 0.6f;
    ItemKit kit(0.02f);
    const MeshBuilder& mb = kit.mesh;
    const int sleeve = kit.Glass("water", Hex(0x7CC8FF), 0.42f, 0.95f);
    const int core = kit.Glass("water core", Hex(0xE8F7FF), 0.55f, 0.95f);
    LatheOptions open;
    open.capStart = false;
    open.capEnd = false;
    open.segments = 20;
    MeshPart outer = mb.Lathe({{0.03f, 0.0f}, {0.036f, length * 0.5f}, {0.05f, length}}, open);
    outer.Rotate(1.5707963f, glm::vec3(1, 0, 0));
    kit.Add(outer, sleeve);
    MeshPart inner = mb.Lathe({{0.014f, 0.0f}, {0.017f, length * 0.5f}, {0.024f, length}}, open);
    inner.Rotate(1.5707963f, glm::vec3(1, 0, 0));
    kit.Add(inner, core);
    ItemModel model = kit.Build("water_stream");
    PropModel prop;
    prop.mesh = model.mesh;
    prop.surfaces = model.surfaces;
    PropAssets assets = MakePropAssets(std::move(prop));
    for (const auto& material : assets.materials) {
        material->doubleSided = true;  // the far wall of the tube shows through the near one
    }
    return assets;
}

const PropAssets& Stream() {
    static const PropAssets assets = StreamAssets();
    return assets;
}

std::shared_ptr<Engine::AnimatorController> MakeGunController() {
    using Engine::AnimationClip;
    const glm::vec3 rest(0.0f);
    const glm::vec3 low(0.0f, -0.9f, -0.35f);  // below the bottom of the view
    const glm::vec3 restTilt(0.0f);
    const glm::vec3 lowTilt(35.0f, 0.0f, 0.0f);  // nose down

    auto idle = std::make_shared<AnimationClip>("GunIdle", true);
    idle->Position("GunBody", {{0.0f, rest}, {1.2f, rest + glm::vec3(0, 0.012f, 0)}, {2.4f, rest}})
        .EulerAngles("GunBody", {{0.0f, restTilt}, {2.4f, restTilt}});
    auto hidden = std::make_shared<AnimationClip>("GunHidden");
    hidden->Position("GunBody", {{0.0f, low}}).EulerAngles("GunBody", {{0.0f, lowTilt}});
    auto showing = std::make_shared<AnimationClip>("GunShowing");
    showing->Position("GunBody", {{0.0f, low}, {0.4f, rest}})
        .EulerAngles("GunBody", {{0.0f, lowTilt}, {0.4f, restTilt}});
    auto hiding = std::make_shared<AnimationClip>("GunHiding");
    hiding->Position("GunBody", {{0.0f, rest}, {0.35f, low}})
        .EulerAngles("GunBody", {{0.0f, restTilt}, {0.35f, lowTilt}});
    // Down and out of sight, the guns are swapped there, then back up with a little spin.
    auto switching = std::make_shared<AnimationClip>("GunSwitching");
    switching
        ->Position("GunBody", {{0.0f, rest},
                               {0.4f, low},
                               {0.5f, low},
                               {kGunSwitchSeconds - 0.1f, rest + glm::vec3(0, 0.03f, 0)},
                               {kGunSwitchSeconds, rest}})
        .EulerAngles("GunBody", {{0.0f, restTilt},
                                 {0.4f, lowTilt},
                                 {0.5f, lowTilt + glm::vec3(0, 0, 180.0f)},
                                 {kGunSwitchSeconds - 0.1f, glm::vec3(-6.0f, 0, 360.0f)},
                                 {kGunSwitchSeconds, glm::vec3(0, 0, 360.0f)}})
        .Event(kGunSwitchEventSeconds, "EventOnSwitchGun")
        .Event(kGunSwitchSeconds, "EventOnEndSwitchGun");

    auto c = std::make_shared<Engine::AnimatorController>("Gun");
    c->AddBool("switchGun").AddBool("showGun").AddBool("hideGun");
    c->AddState("Shown", idle);
    c->AddState("Hidden", hidden);
    c->AddState("Showing", showing);
    c->AddState("Hiding", hiding);
    c->AddState("Switching", switching);
    c->AddTransition("Shown", "Switching").If("switchGun");
    // Held at the end until the controller clears the flag (in EventOnEndSwitchGun).
    c->AddTransition("Switching", "Shown").IfNot("switchGun").ExitTime(1.0f);
    c->AddTransition("Shown", "Hiding").If("hideGun");
    c->AddTransition("Switching", "Hiding").If("hideGun");
    c->AddTransition("Showing", "Hiding").If("hideGun");
    c->AddTransition("Hiding", "Showing").If("showGun");
    c->AddTransition("Hiding", "Hidden").ExitTime(1.0f);
    c->AddTransition("Hidden", "Showing").If("showGun");
    c->AddTransition("Showing", "Shown").ExitTime(1.0f);
    return c;
}

// The built spray loop, or null when the sounds were not built (tests, tools).
std::shared_ptr<const Engine::AudioClip> SprayLoopClip() {
    static const std::shared_ptr<const Engine::AudioClip> clip = [] {
        const auto file = Engine::Application::assetsPath() / "audio" / "SprayLayer.wav";
        return std::filesystem::exists(file) ? Engine::AudioClip::TryLoad(file) : nullptr;
    }();
    return clip;
}

Engine::AudioSource* AddSprayLoop(GameObject& gun, float pitch) {
    auto* source = gun.AddComponent<Engine::AudioSource>();
    source->SetClip(SprayLoopClip());
    source->SetLoop(true);
    source->SetVolume(0.0f);
    source->SetPitch(pitch);
    source->SetPlayOnAwake(source->clip() != nullptr);
    return source;
}

// The gun under `rig` at `position`; its splash and aim helper stand in `world`.
GunRig BuildGun(Transform* rig, Transform* world, glm::vec3 position, glm::vec3 aimAt) {
    GunRig gun;
    gun.root = GameObject::Create("Gun", rig);
    gun.root->transform()->SetLocalPosition(position);
    Transform* body = AddAnchor("GunBody", gun.root->transform(), glm::vec3(0.0f));
    gun.waterGun = AddAnchor("WaterGun", body, glm::vec3(0.0f));
    gun.startShotPoint = AddAnchor("StartShotPoint", gun.root->transform(), glm::vec3(0.0f));

    // The models are scaled, the shoot point and the stream are not (the stream's length is
    // set in world units).
    const glm::vec3 muzzle = CommonMuzzle() * kGunModelScale;
    for (int skin = 0; skin < kGunSkinCount; ++skin) {
        const std::string key = "gun_" + std::to_string(skin);
        GameObject* model = AddProp("GunSkin" + std::to_string(skin), key, gun.waterGun, false);
        // Each skin's nozzle ends on the common muzzle, so one shoot point serves them all (the
        // skins' pivots then differ by a few centimetres along the barrel).
        model->transform()->SetLocalPosition(muzzle -
                                             Prop(key).model.anchors.at("muzzle") * kGunModelScale);
        model->transform()->SetLocalScale(glm::vec3(kGunModelScale));
        model->SetActive(skin == 0);
        gun.listSkinGun.push_back(model);
    }
    gun.gunWaterPar = GameObject::Create("GunWaterIdle", gun.waterGun);
    AddEffect("Drips", gun.gunWaterPar->transform(), Drips, true)
        ->transform()
        ->SetLocalPosition(muzzle);
    gun.gunFoamPar = GameObject::Create("GunFoamIdle", gun.waterGun);
    AddEffect("Bubbles", gun.gunFoamPar->transform(), IdleBubbles, true)
        ->transform()
        ->SetLocalPosition(muzzle);
    const PropAssets& foam = FoamAttachmentAssets();
    AddMeshObject("FoamAttachment", gun.gunFoamPar->transform(), foam.model.mesh, foam.materials,
                  false)
        ->transform()
        ->SetLocalScale(glm::vec3(kGunModelScale));
    gun.gunFoamPar->SetActive(false);

    gun.shootPoint = AddAnchor("ShootPoint", gun.waterGun, muzzle);
    gun.waterVFX = GameObject::Create("WaterVFX", gun.shootPoint);
    AddEffect("Mist", gun.waterVFX->transform(), Mist, true);
    gun.waterVFX->SetActive(false);
    gun.foamVFX = GameObject::Create("FoamVFX", gun.shootPoint);
    AddEffect("Foam", gun.foamVFX->transform(), FoamSpray, true);
    gun.foamVFX->SetActive(false);
    const PropAssets& stream = Stream();
    gun.waterStream =
        AddMeshObject("WaterStream", gun.shootPoint, stream.model.mesh, stream.materials, false);
    gun.waterStream->SetActive(false);
    gun.splashParticles = AddEffect("Splash", world, LoopingSplash, false);
    gun.posControl = AddAnchor("PosControl", world, glm::vec3(0.0f));

    gun.waterIdle = AddSprayLoop(*gun.root, 0.85f);
    gun.waterHit = AddSprayLoop(*gun.root, 1.2f);

    gun.waterGun->LookAt(aimAt);
    gun.animator = gun.root->AddComponent<Engine::Animator>();
    gun.animator->SetController(GunAnimatorController());
    return gun;
}

// --- Camera and light ---

// The gun's place in the camera rig's space: right of and below the view's centre, 1.5 units out.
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

std::shared_ptr<const Engine::AnimatorController> GunAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = MakeGunController();
    return controller;
}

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
    constexpr float kStep = 0.05f;    // world units the camera backs off per try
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

LevelSet BuildLevelSet(Transform* parent) {
    Engine::World::BuildScope scope(Engine::World::Current());
    LevelSet set;
    set.root = GameObject::Create("LevelSet", parent);
    Transform* root = set.root->transform();

    set.room = BuildRoomBackdrop(root);
    set.workTable = AddProp("WorkTable", "work_table", root, true, true);
    const auto& tableAnchors = Prop("work_table").model.anchors;
    set.bigPodium =
        BuildTurntable("BigPodium", "turntable_big", root, tableAnchors.at("bigTurntable"));
    set.smallPodium =
        BuildTurntable("SmallPodium", "turntable_small", root, tableAnchors.at("smallTurntable"));
    set.ShowPodium(false);

    const glm::vec3 smallTop = set.smallPodium.rotateObject->position();
    const glm::vec3 bigTop = set.bigPodium.rotateObject->position();
    set.gameplayPose = PoseLookingAt(smallTop + glm::vec3(0.0f, 1.6f, -3.65f),
                                     smallTop + glm::vec3(0, 0.52f, 0), 40.0f);
    set.bigItemPose =
        PoseLookingAt(bigTop + glm::vec3(0.0f, 2.9f, -7.4f), bigTop + glm::vec3(0, 0.8f, 0), 44.0f);

    set.cameraRig = AddAnchor("CameraRig", root, glm::vec3(0.0f));
    GameObject* cameraObject = GameObject::Create("Main Camera", set.cameraRig);
    cameraObject->SetTag("MainCamera");
    set.mainCamera = cameraObject->AddComponent<Engine::Camera>();
    set.mainCamera->clearFlags = Engine::CameraClearFlags::Gradient;
    set.mainCamera->backgroundColor = {0.93f, 0.90f, 0.98f, 1.0f};
    set.mainCamera->backgroundTopColor = {0.62f, 0.74f, 0.95f, 1.0f};
    set.mainCamera->nearClipPlane = 0.1f;
    set.mainCamera->farClipPlane = 80.0f;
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
    set.gun = BuildGun(set.cameraRig, root, kGunInRig, LevelSet::kDefaultAim);

    set.winConfetti = AddEffect("WinConfetti", root, ParticlePresets::Confetti, false);
    set.winConfetti->transform()->SetLocalPosition(smallTop + glm::vec3(0.0f, 2.4f, 0.2f));
    set.winConfetti->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // bursting up
    set.mudParticles = AddEffect("MudParticles", root, ParticlePresets::Mud, false);
    set.tutContent = GameObject::Create("TutContent", root);
    set.tutContent->transform()->SetLocalPosition(smallTop + glm::vec3(0.0f, 0.4f, -1.0f));
    set.tutContent->SetActive(false);
    set.textVFXPos = AddAnchor("TextVFXPos", root, smallTop + glm::vec3(0.0f, 1.9f, -0.6f));
    set.defaultEggPos = AddAnchor("DefaultEggPos", root, smallTop);
    set.smashEggPos = AddAnchor("SmashEggPos", root, smallTop + glm::vec3(0.0f, 0.15f, -0.9f));
    set.eggHolder = AddAnchor("EggHolder", root, smallTop);
    set.crackHolder = AddAnchor("CrackHolder", root, glm::vec3(0.0f));
    set.hammerAnchor = AddAnchor("HammerAnchor", root, smallTop + glm::vec3(0.9f, 1.1f, -1.3f));
    return set;
}

}  // namespace Content
