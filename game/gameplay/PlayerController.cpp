/*
 * Aims the gun from the player's drag and washes whatever its stream meets. While the finger is
 * down, each Update computes the aim, turns the gun towards it and casts the stream from the
 * muzzle; the hit point goes to the Cleaner, and the tag of what was hit decides the sound, the
 * bubbles, the perfect flag and the win countdown. LateUpdate then shifts the camera by the same
 * drag. A gun change runs through the animator: SwitchGun raises a bool, and two clip events swap
 * the gun and end the switch.
 */
#include "game/gameplay/PlayerController.h"

#include <algorithm>

#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Platform/Input.h"
#include "engine/Render/Camera.h"
#include "game/Audio/AudioManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/rewards/PlayerOptions.h"

namespace {

using Halvek::Audio::AudioManager;
using Halvek::Audio::eSoundName;

constexpr float kStreamLength = 100.0f;      // world units the stream reaches
constexpr float kAimDistance = 100.0f;       // hitPoint = direction x this
constexpr float kGunTurnPerFrame = 10.0f;    // most the gun's forward moves per frame
constexpr float kSplashBackOff = 0.3f;       // the splash stands this far back along the aim
constexpr float kStreamScalePerUnit = 0.6f;  // the stream's z scale per world unit of length
constexpr float kPosControlDepth = 2.445f;
// In these clamp pairs x is the lower limit and y the upper one, whichever axis the pair is for.
constexpr glm::vec2 kAimClampX{-6.5f, 6.0f};
constexpr glm::vec2 kAimClampY{-1.0f, 20.0f};
constexpr glm::vec2 kCameraClampX{-2.0f, 2.0f};
constexpr glm::vec2 kCameraClampY{-1.6f, 1.6f};
constexpr float kCameraFollowGain = 2.5f;
constexpr float kGunRestEasing = 0.05f;  // of the remaining turn, per frame (control mode 2)

// The vector `current` moved towards `target` by at most `maxDelta`.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // Close targets are reached exactly instead of overshot, and a zero distance never gets to the
    // division below.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

// The level flow when there is one; the gun works without it (home screen tests, tools).
GameManager* Flow() {
    return GameManager::TryInstance();
}

// Without a level flow the level counts as not over, so the gun keeps taking input.
bool FlowIsGameOver() {
    const GameManager* flow = Flow();
    return flow && flow->IsGameOver();
}

AudioManager* Audio() {
    return AudioManager::TryInstance();
}

// The spray repeat is started every frame the stream cleans. Lifting the finger and the end of a
// level cut it at once (the effects source stops); leaving the item only ends the repeat, so
// other effects playing then (stars, praise) are not cut every frame.
void StopSprayNow() {
    if (AudioManager* audio = Audio()) {
        audio->StopSpray(true);
    }
}

void EndSprayRepeat() {
    if (AudioManager* audio = Audio()) {
        audio->StopSpray(false);
    }
}

// The record of the level being washed, as the cleaner reads it.
bool IsFoamLevel() {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    return record && record->isFoamLevel;
}

}  // namespace

// Listeners are called even when the value stays the same. Callers that run every frame therefore
// test perfect_ or firstTouch first.
void PlayerController::SetPerfect(bool value) {
    perfect_ = value;
    OnPerfectChange.Invoke(value);
}

// Runs on GameManager::OnGameStart. It puts the water gun back, and lowering "switchGun" keeps a
// switch cut short by the previous level from carrying over.
void PlayerController::SetUp() {
    isPressing = false;
    SetAimVisible(false);
    firstTouch = true;
    SetPerfect(false);
    isFoamGun = false;
    SetIdleEffects();
    if (animator) {
        animator->SetBool("switchGun", false);
    }
}

void PlayerController::GameOver(int /*stars*/) {
    // The rest runs only if this event arrives before the flow reports the level as over, so the
    // order of those two steps in the flow matters here.
    if (FlowIsGameOver()) {
        return;
    }
    isPressing = false;
    mouseOffset = kRestAim;
    SetAimVisible(false);
    StopSprayNow();
    SetSprayVolume(0.0f);
    if (AudioManager* audio = Audio()) {
        audio->Shot(eSoundName::Firework);
    }
}

void PlayerController::SetSkin() {
    const GameData* data = GameData::TryInstance();
    const int selected = data ? data->GunSelectedID() : 0;
    if (selected < 0 || selected >= static_cast<int>(listSkinGun.size())) {
        Engine::Log::Warning("PlayerController: no gun model for skin {} ({} models)", selected,
                             listSkinGun.size());
    }
    // An id outside the list matches no index, so this loop then hides every model; there is no
    // fallback to the first one as with the hammer.
    for (std::size_t i = 0; i < listSkinGun.size(); ++i) {
        if (Engine::GameObject* model = listSkinGun[i].Get()) {
            model->SetActive(static_cast<int>(i) == selected);
        }
    }
}

void PlayerController::FingerDown() {
    if (FlowIsGameOver()) {
        return;
    }
    isPressing = true;
    SetAimVisible(true);
    OnFingerDown.Invoke();
}

void PlayerController::FingerUp() {
    if (FlowIsGameOver()) {
        return;
    }
    isPressing = false;
    SetAimVisible(false);
    if (perfect_) {
        SetPerfect(false);
    }
    StopSprayNow();
}

void PlayerController::SwitchGun() {
    // The release must come before the event: input is ignored during a gun switch through the
    // level's isGameOver flag, and FingerUp returns early while that is set, which would leave the
    // stream running.
    FingerUp();
    OnGunSwitch.Invoke(true);
    if (animator) {
        animator->SetBool("switchGun", true);
    }
}

// Called by the clip partway through the switch. It toggles, so a second switch goes back to
// water, and the idle effects must be refreshed after the flag changes.
void PlayerController::EventOnSwitchGun() {
    isFoamGun = !isFoamGun;
    SetIdleEffects();
}

void PlayerController::EventOnEndSwitchGun() {
    OnGunSwitch.Invoke(false);
    if (animator) {
        animator->SetBool("switchGun", false);
    }
}

// ShowGun and HideGun each write both bools, so after either call exactly one of them is true.
void PlayerController::ShowGun() {
    if (animator) {
        animator->SetBool("showGun", true);
        animator->SetBool("hideGun", false);
    }
}

void PlayerController::HideGun() {
    if (animator) {
        animator->SetBool("showGun", false);
        animator->SetBool("hideGun", true);
    }
}

// Scales the direct children of the effect, not its root, and only for the gun in use; the other
// gun's effect keeps its old scale.
void PlayerController::SizeStreamEffect(float scale) {
    if (Engine::GameObject* effect = GetWaterVFX()) {
        for (Engine::Transform* child : effect->transform()->children()) {
            child->SetLocalScale(glm::vec3(scale));
        }
    }
}

Engine::GameObject* PlayerController::GetWaterVFX() const {
    return isFoamGun ? foamVFX.Get() : waterVFX.Get();
}

// Both effects are written on every call, so a change of gun cannot leave the previous one
// showing; false turns off both.
void PlayerController::SetWaterVFXActive(bool active) {
    if (Engine::GameObject* water = waterVFX.Get()) {
        water->SetActive(active && !isFoamGun);
    }
    if (Engine::GameObject* foam = foamVFX.Get()) {
        foam->SetActive(active && isFoamGun);
    }
}

void PlayerController::SetDataMove(const glm::vec3& point, bool isDown) {
    if (!isDown) {
        return;
    }
    rotOriginal = glm::vec3(point.x, point.y, kPosControlDepth);
    if (Engine::Transform* control = posControl.Get()) {
        control->SetLocalPosition(rotOriginal);
        // The control is moved first, since its distance to the aim point depends on its new
        // place. When the two coincide there is no direction to look in, and its rotation stays.
        if (glm::length(hitPoint - control->position()) > 0.0f) {
            control->LookAt(hitPoint);
        }
    }
}

// In control mode 0 the next drag continues from where this one left the aim; in other modes the
// offset is kept.
void PlayerController::SetMouseUp() {
    if (typeControlGun == 0) {
        mouseOffset = mousePos;
    }
}

void PlayerController::Awake() {
    SingletonComponent::Awake();
    if (!Engine::IsAlive(gameObject())) {
        return;  // a duplicate, on its way out
    }
    // References set beforehand win; these lookups only fill the empty ones.
    if (!cleaner) {
        cleaner = GetComponent<Cleaner>();
    }
    if (!mainCamera) {
        mainCamera = Engine::Camera::main();
    }
    if (animator) {
        animator->AddEventHandler("EventOnSwitchGun",
                                  Engine::Action::Bind(this, &PlayerController::EventOnSwitchGun));
        animator->AddEventHandler(
            "EventOnEndSwitchGun",
            Engine::Action::Bind(this, &PlayerController::EventOnEndSwitchGun));
    }
}

void PlayerController::Start() {
    SetSkin();
    skinListener_ = Halvek::EventCallback::Bind(this, &PlayerController::OnUpdateShopSkin);
    Halvek::EventDispatcherExtension::RegisterListener(this, Halvek::EventID::UpdateShopSkin,
                                                       skinListener_);
}

// These events are static and outlive the component, so each one added here is removed in
// OnDisable with the same object and method. A new subscription needs both halves.
void PlayerController::OnEnable() {
    GameManager::OnGameStart += Engine::Callback<void()>::Bind(this, &PlayerController::SetUp);
    GameManager::OnGameOver += Engine::Callback<void(int)>::Bind(this, &PlayerController::GameOver);
    Cleaner::OnStreamScale +=
        Engine::Callback<void(float)>::Bind(this, &PlayerController::SizeStreamEffect);
}

void PlayerController::OnDisable() {
    GameManager::OnGameStart -= Engine::Callback<void()>::Bind(this, &PlayerController::SetUp);
    GameManager::OnGameOver -= Engine::Callback<void(int)>::Bind(this, &PlayerController::GameOver);
    Cleaner::OnStreamScale -=
        Engine::Callback<void(float)>::Bind(this, &PlayerController::SizeStreamEffect);
    // Every listener of the skin refresh goes, as the shop's other listeners re-register when
    // their screens open again.
    if (Halvek::EventDispatcher::HasEvent(Halvek::EventID::UpdateShopSkin)) {
        Halvek::EventDispatcherExtension::RemoveListener(this, Halvek::EventID::UpdateShopSkin);
    }
}

void PlayerController::OnDestroy() {
    if (Engine::Animator* gunAnimator = animator.Get()) {
        gunAnimator->RemoveEventHandler(
            "EventOnSwitchGun", Engine::Action::Bind(this, &PlayerController::EventOnSwitchGun));
        gunAnimator->RemoveEventHandler(
            "EventOnEndSwitchGun",
            Engine::Action::Bind(this, &PlayerController::EventOnEndSwitchGun));
    }
}

// The order matters: Aim sets hitPoint and direction, TurnGun turns towards hitPoint, and Stream
// casts along the turned muzzle. Stream also runs without a press, because that is where the
// effects are switched off.
void PlayerController::Update() {
    if (isPressing) {
        Aim();
    }
    if (isPressing) {
        TurnGun();
    }
    Stream();
}

void PlayerController::Aim() {
    if (currentMousePos != mousePosOriginal) {
        valueDistance = currentMousePos - mousePosOriginal;
    }
    mousePos = mouseOffset + valueDistance * kDragGain;
    mousePos.x = std::clamp(mousePos.x, kAimClampX.x, kAimClampX.y);
    mousePos.y = std::clamp(mousePos.y, kAimClampY.x, kAimClampY.y);
    if (Engine::GameObject* cross = aimUI.Get()) {
        // The cross follows the pointer on the screen, while the gun follows mousePos, which is
        // clamped; at the limits the two can part.
        cross->transform()->SetPosition(glm::vec3(Engine::Input::mousePosition(), 0.0f));
    }
    const glm::vec3 origin = startShotPoint ? startShotPoint->position() : glm::vec3(0.0f);
    const glm::vec3 toAim = mousePos - origin;
    // When the aim falls exactly on the shot point there is nothing to normalize, so the last
    // direction is kept.
    if (glm::length(toAim) > 0.0f) {
        direction = glm::normalize(toAim);
    }
    hitPoint = direction * kAimDistance;
}

void PlayerController::TurnGun() {
    Engine::Transform* gun = waterGun.Get();
    if (!gun) {
        return;
    }
    // The cap is on the length of the vector's change, not on degrees. With the gun at the origin
    // facing (0, 0, 1) and hitPoint at (100, 0, 0), one step gives about (10, 0, 0.9), already
    // some 85 degrees round.
    waterGunDirection = MoveTowards(gun->forward(), hitPoint - gun->position(), kGunTurnPerFrame);
    if (glm::length(waterGunDirection) > 0.0f) {
        gun->LookAt(gun->position() + waterGunDirection);
    }
}

std::optional<Engine::RaycastHit> PlayerController::CastStream() const {
    const Engine::Transform* muzzle = shootPoint.Get();
    if (!muzzle) {
        return std::nullopt;
    }
    const Engine::Transform* gun = waterGun.Get();
    // Without a cleaner the mask is 0 and no layer is skipped as bubbles.
    const Engine::LayerMask bubbles = cleaner ? cleaner->bubbleLayer : 0;
    // The first hit that passes is taken, so the stream ends at the nearest surface only as long
    // as the hits come nearest first. Triggers, bubbles and the gun's own parts are passed
    // through.
    for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(
             muzzle->position(), muzzle->forward(), kStreamLength, Engine::Physics::kAllLayers)) {
        const Engine::Collider* collider = hit.collider;
        if (collider->isTrigger() || (bubbles & (1u << collider->gameObject()->layer())) != 0 ||
            (gun && collider->transform()->IsChildOf(gun))) {
            continue;
        }
        return hit;
    }
    return std::nullopt;
}

// Every way out calls CheckDoneCountdownWin except a hit on the washable item. A new early return
// has to keep to that.
void PlayerController::Stream() {
    Cleaner* washer = cleaner.Get();
    if (!isPressing) {
        SetSprayVolume(0.0f);
        if (Engine::ParticleSystem* splash = splashParticles.Get();
            splash && !splash->isStopped()) {
            splash->Stop();
        }
        SetWaterVFXActive(false);
        if (Engine::GameObject* stream = waterStream.Get()) {
            stream->SetActive(false);
        }
        if (perfect_) {
            SetPerfect(false);
        }
        if (washer) {
            washer->CheckDoneCountdownWin();
        }
        return;
    }

    const std::optional<Engine::RaycastHit> hit = CastStream();
    if (!hit) {
        if (washer) {
            washer->CheckDoneCountdownWin();
        }
        return;
    }
    // Copied now: painting may end the level, and the level's end may move colliders.
    const glm::vec3 point = hit->point;
    const float distance = hit->distance;
    const bool washable = hit->collider->CompareTag(kWashableTag);

    if (washer) {
        // Any surface hit is passed on, washable or not; the tag only matters further down.
        washer->ColorVertecis(point);
    }
    if (Engine::ParticleSystem* splash = splashParticles.Get()) {
        if (!splash->isPlaying()) {
            splash->Play();
        }
        splash->transform()->SetPosition(point - direction * kSplashBackOff);
    }
    if (Engine::GameObject* stream = waterStream.Get()) {
        // The stream object's own state serves as the switch, so the effects are turned on once
        // per press and not every frame.
        if (!stream->activeSelf()) {
            SetWaterVFXActive(true);
            stream->SetActive(true);
        }
        const glm::vec3 scale = stream->transform()->localScale();
        // The stream is stretched to end at the hit: a distance of 10 gives a z scale of 6.
        stream->transform()->SetLocalScale({scale.x, scale.y, distance * kStreamScalePerUnit});
    }

    // Asked after the painting, which may have just ended the level; the sound is then muted in
    // this same frame.
    const bool over = FlowIsGameOver();
    if (washable) {
        // The perfect flag is given once, at the first washable hit after SetUp. Once lost by
        // lifting the finger or leaving the item, it is not given again here until the next SetUp.
        if (firstTouch) {
            firstTouch = false;
            SetPerfect(true);
        }
        SetSprayVolume(over ? 0.0f : 1.0f);
        if (!over) {
            if (AudioManager* audio = Audio()) {
                audio->ShotSpray();
            }
        }
        if (washer && IsFoamLevel()) {
            washer->SpawnBubble(point);
        }
        return;  // on the item: the near-win countdown goes on
    }
    if (perfect_) {
        SetPerfect(false);
    }
    SetSprayVolume(over ? 0.0f : 1.0f);
    EndSprayRepeat();
    if (washer) {
        washer->CheckDoneCountdownWin();
    }
}

// Works with the drag that Aim stored in the same frame. A sideways drag of 1 asks for 2.5 units
// and is held at 2; without a press the target is zero, so the camera drifts back to rest.
void PlayerController::LateUpdate() {
    glm::vec3 target(0.0f);
    // Reduced motion: the camera stays at rest (and goes back there when it is turned on).
    if (isPressing && !PlayerOptions::ReducedMotion()) {
        target = valueDistance * kCameraFollowGain;
        target.x = std::clamp(target.x, kCameraClampX.x, kCameraClampX.y);
        target.y = std::clamp(target.y, kCameraClampY.x, kCameraClampY.y);
    }
    posCameraMove = target;
    if (Engine::Camera* camera = mainCamera.Get()) {
        Engine::Transform* view = camera->transform();
        // A share of the remaining way per frame: 1 arrives at once, and the clamp stops larger
        // values from overshooting.
        const float factor = std::clamp(cameraSpeed, 0.0f, 1.0f);
        view->SetLocalPosition(view->localPosition() + (target - view->localPosition()) * factor);
    }
    if (!isPressing && typeControlGun == 2) {
        if (Engine::Transform* gun = waterGun.Get()) {
            // Eases towards no local rotation by 5% of what is left each frame, so about 36% of
            // the turn remains after 20 frames.
            gun->SetLocalRotation(glm::slerp(gun->localRotation(),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kGunRestEasing));
        }
    }
}

void PlayerController::OnUpdateShopSkin(Engine::Component* /*sender*/,
                                        const std::any& /*payload*/) {
    SetSkin();
}

// Changes only the loudness of the two looped sources and never starts or stops them, so it can be
// called every frame.
void PlayerController::SetSprayVolume(float volume) {
    if (Engine::AudioSource* idle = waterIdle.Get()) {
        idle->SetVolume(volume);
    }
    if (Engine::AudioSource* hit = waterHit.Get()) {
        hit->SetVolume(volume);
    }
}

void PlayerController::SetAimVisible(bool visible) {
    if (Engine::GameObject* cross = aimUI.Get()) {
        cross->SetActive(visible);
    }
}

// Shows the idle effect that matches isFoamGun, and does not watch the flag: call it after each
// change.
void PlayerController::SetIdleEffects() {
    if (Engine::GameObject* foam = gunFoamPar.Get()) {
        foam->SetActive(isFoamGun);
    }
    if (Engine::GameObject* water = gunWaterPar.Get()) {
        water->SetActive(!isFoamGun);
    }
}
