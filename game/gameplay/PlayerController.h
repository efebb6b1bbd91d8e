#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Physics.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class Animator;
class AudioSource;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

class Cleaner;

// The water gun: a drag on the level screen moves the aim point, the gun turns towards it, and
// while the finger is down a stream leaves the muzzle and the cleaner paints where it meets the
// item. Also the stream effects and sounds, the camera's slight follow, the switch between the
// water and the foam gun, the gun skin and the "perfect" flag. Main thread only.
class PlayerController : public Halvek::SingletonComponent<PlayerController> {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::Transform> waterGun;        // the pivot the aim turns
    Engine::Ref<Engine::Transform> shootPoint;      // the muzzle; its forward is the stream
    Engine::Ref<Engine::Transform> startShotPoint;  // the aim's origin
    Engine::Ref<Engine::ParticleSystem> splashParticles;
    Engine::Ref<Engine::GameObject> waterStream;  // stretched along its z axis
    Engine::Ref<Engine::GameObject> waterVFX;
    Engine::Ref<Engine::GameObject> foamVFX;
    Engine::Ref<Engine::GameObject> aimUI;  // optional cross-hair on the interface
    Engine::Ref<Engine::Transform> posControl;
    Engine::Ref<Engine::GameObject> gunWaterPar;
    Engine::Ref<Engine::GameObject> gunFoamPar;
    Engine::Ref<Engine::Animator> animator;  // bools "switchGun", "showGun", "hideGun"
    Engine::Ref<Engine::AudioSource> waterIdle;
    Engine::Ref<Engine::AudioSource> waterHit;
    std::vector<Engine::Ref<Engine::GameObject>> listSkinGun;  // one per gun skin id
    float cameraSpeed = 0.05f;
    float defaultFOV = 40.0f;
    float closeFOV = 35.0f;
    float FOVSpeed = 0.1f;

    // --- State ---
    bool firstTouch = true;
    bool isPressing = false;
    bool isFoamGun = false;
    glm::vec3 mousePosOriginal{0.0f};
    glm::vec3 currentMousePos{0.0f};
    glm::vec3 valueDistance{0.0f};
    glm::vec3 mouseOffset{0.0f, 2.5f, 0.0f};
    glm::vec3 mousePos{0.0f, 2.5f, 0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 hitPoint{0.0f};
    glm::vec3 waterGunDirection{0.0f};
    glm::vec3 posCameraMove{0.0f};
    glm::vec3 posTarget{0.0f};
    glm::vec3 crr{0.0f};
    glm::vec3 rotOriginal{0.0f};
    glm::vec3 gunPosTarget{0.0f};
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Cleaner> cleaner;

    // Aim units per world unit of drag: mousePos = mouseOffset + valueDistance x kDragGain.
    static constexpr float kDragGain = 14.0f;
    // Where the aim rests at the start and after every level (the item's middle).
    static constexpr glm::vec3 kRestAim{0.0f, 2.5f, 0.0f};
    // The tag of the washable item's collider.
    static constexpr const char* kWashableTag = "ToClean";

    // The control scheme (0, 1 or 2), stepped by a tester button of the home screen: 0 carries
    // the aim over from one drag to the next, 1 and 2 start every drag from mouseOffset, 2 also
    // turns the gun back to rest while the finger is up.
    static inline int typeControlGun = 0;
    // Raised with the new value whenever Perfect is written.
    static inline Engine::Event<bool> OnPerfectChange;
    // Raised with true when a gun switch starts and false when it ends (IsFoamGun tells which
    // gun is now active); the level flow blocks input and clicks meanwhile.
    static inline Engine::Event<bool> OnGunSwitch;
    // Raised when a press on the touch panel starts spraying.
    static inline Engine::Event<> OnFingerDown;

    bool Perfect() const { return perfect_; }
    void SetPerfect(bool value);
    bool IsFoamGun() const { return isFoamGun; }

    // On OnGameStart: water gun, not pressing.
    void SetUp();
    // On OnGameOver: the spray stops and the aim goes back to the rest point.
    void GameOver(int stars);
    // Shows the model of the selected gun skin only.
    void SetSkin();
    void FingerDown();
    void FingerUp();
    void SwitchGun();
    void EventOnSwitchGun();
    void EventOnEndSwitchGun();
    void ShowGun();
    void HideGun();
    Engine::GameObject* GetWaterVFX() const;
    void SetWaterVFXActive(bool active);
    // A drag point (world): on a press also places posControl.
    void SetDataMove(const glm::vec3& point, bool isDown);
    void SetMouseUp();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Every child of the current stream effect takes this uniform scale (the cleaner's radius).
    void SizeStreamEffect(float scale);
    void OnUpdateShopSkin(Engine::Component* sender, const std::any& payload);
    void Aim();
    void TurnGun();
    void Stream();
    // The first thing the muzzle's ray meets within 100 units, leaving out the gun's own
    // colliders, triggers and bubbles.
    std::optional<Engine::RaycastHit> CastStream() const;
    void SetSprayVolume(float volume);
    void SetAimVisible(bool visible);
    void SetIdleEffects();

    bool perfect_ = false;
    Halvek::EventCallback skinListener_;
};
