#include "content/scenes/LevelSetGun.h"

#include <filesystem>
#include <memory>
#include <string>

#include "content/effects/ParticlePresets.h"
#include "content/items/ItemKit.h"
#include "content/props/PropModels.h"
#include "content/scenes/LevelSetParts.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Material.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Transform;
using namespace LevelSetParts;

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
        const auto file = Engine::Application::assetsPath() / "audio" / "SprayLayer.ogg";
        return std::filesystem::exists(file)
                   ? Engine::AudioClip::TryLoad(file, Engine::VorbisPlayback::DecodedOnFirstUse)
                   : nullptr;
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

}  // namespace

GunRig BuildGunRig(Transform* rig, Transform* world, glm::vec3 position, glm::vec3 aimAt) {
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

std::shared_ptr<const Engine::AnimatorController> GunAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = MakeGunController();
    return controller;
}

}  // namespace Content
