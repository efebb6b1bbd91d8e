/*
 * Copies the gun rig's references and the main camera into the player controller, so the
 * controller can work the gun without knowing the level set.
 */
#include "content/scenes/GunControl.h"

#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/Camera.h"
#include "game/gameplay/PlayerController.h"

namespace Content {

void WireGunController(PlayerController& controller, const LevelSet& set) {
    const GunRig& gun = set.gun;
    controller.waterGun = gun.waterGun;
    controller.shootPoint = gun.shootPoint;
    controller.startShotPoint = gun.startShotPoint;
    controller.splashParticles = gun.splashParticles;
    controller.waterStream = gun.waterStream;
    controller.waterVFX = gun.waterVFX;
    controller.foamVFX = gun.foamVFX;
    controller.posControl = gun.posControl;
    controller.gunWaterPar = gun.gunWaterPar;
    controller.gunFoamPar = gun.gunFoamPar;
    controller.animator = gun.animator;
    controller.waterIdle = gun.waterIdle;
    controller.waterHit = gun.waterHit;
    // Clearing first keeps a second wiring from doubling the skins. The rig's order is kept, so an
    // index means the same skin in both lists.
    controller.listSkinGun.clear();
    for (Engine::GameObject* skin : gun.listSkinGun) {
        controller.listSkinGun.emplace_back(skin);
    }
    controller.mainCamera = set.mainCamera;
}

}  // namespace Content
