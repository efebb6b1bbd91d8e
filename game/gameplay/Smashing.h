#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "engine/Physics/Physics.h"
#include "engine/UI/PointerEvents.h"
#include "game/Pooling/BasePooling.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class Animator;
class FractureBody;
class GameObject;
class Material;
class MeshExploder;
class MeshRenderer;
class Transform;
}  // namespace Engine

// Layers of the rock's pieces: those the hammer can strike, and those flying off.
constexpr int kCrackPieceLayer = 13;
constexpr int kFlyingPieceLayer = 14;

// The hammer of a rock level. It strikes on its own whenever one of its two probe rays touches a
// rock piece (once the player has touched the screen); each strike breaks that piece further, and
// the 11th frees the item, which spins once and goes back to the turntable. Main thread only.
class HammerController : public Halvek::SingletonComponent<HammerController> {
public:
    Engine::Ref<Engine::Animator> animator;  // bool "smash"; events EventOnSmash, EventOnEndSmash
    Engine::Ref<Engine::Transform> startPosUp;
    Engine::Ref<Engine::Transform> endPosUp;
    Engine::Ref<Engine::Transform> startPosDown;
    Engine::Ref<Engine::Transform> endPosDown;
    Engine::Ref<Engine::Transform> dirAddForcePos;
    Engine::LayerMask crackObjectLayer = 1u << kCrackPieceLayer;

    Engine::RaycastHit hitUp;
    Engine::RaycastHit hitDown;
    bool isSmashing = false;
    bool isHitUp = false;
    bool isHitDown = false;
    bool canCheck = false;
    int currCrackCount = 0;

    bool CanCheck() const { return canCheck; }
    void SetCanCheck(bool value) { canCheck = value; }

    void EventOnSmash();
    void EventOnEndSmash();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Routine Cooldown();
};

// Turns the hammer's pivot with the player's drag, inside its yaw and pitch limits.
class HammerMovement : public Engine::Component {
public:
    float speed = 10.0f;
    float boundaryX = 45.0f;
    float boundaryY = 65.0f;
    glm::vec2 prevPos{0.0f};
    glm::vec2 posDelta{0.0f};
    bool isMoving = false;

protected:
    void Update() override;
};

// Turns the rock's holder a little towards where the hammer points while the player drags.
class EggMovement : public Engine::Component {
public:
    float speed = 10.0f;
    float boundaryX = 45.0f;
    float boundaryY = 65.0f;
    Engine::Ref<Engine::Transform> hammer;
    Engine::Ref<Engine::Transform> hammerHolder;

protected:
    void Update() override;
};

// On every piece of a rock the fracture kit makes.
class CrackFragment : public Engine::Component {
public:
    Engine::Ref<Engine::FractureBody> fractureBody;
    glm::vec3 tempPressPos{0.0f};
    bool canTap = true;

    // A hammer strike from `origin` (world): the piece breaks into flying sub-pieces.
    void Crack(const glm::vec3& origin);
    // A flying piece: pushed away and put on the flying layer.
    void AddForceCrack(const glm::vec3& target);

protected:
    void Start() override;
};

// Base of the tap-to-crack rock and egg (pooled). While the level stands in victory, three taps
// change the shell's look twice and then explode it, freeing the item. Main thread only.
class CrackObjectController : public Halvek::ObjectPool::BasePooling,
                              public Engine::UI::IPointerDownHandler,
                              public Engine::UI::IPointerUpHandler {
public:
    std::shared_ptr<Engine::Material> matDefault;
    std::shared_ptr<Engine::Material> mat1;
    std::shared_ptr<Engine::Material> mat2;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::GameObject> eggObj;
    std::vector<Engine::Ref<Engine::GameObject>> DestroyableObjects;

    Engine::Ref<Engine::MeshExploder> explosionKit;
    int tapCount = 0;
    glm::vec2 tempPressPos{0.0f};
    bool canTap = true;

    virtual void EndDie();
    virtual void ShowRareRelicPopup();

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

protected:
    void Start() override;
    // Seconds from the explosion to the relic popup.
    virtual float RelicDelay() const { return 3.0f; }
};

class EggController : public CrackObjectController {
public:
    Engine::Ref<Engine::FractureBody> fractureBody;  // the rock's body, disabled at start
    Engine::Ref<Engine::Transform> itemHolder;

    Engine::Transform* ItemHolder() const { return itemHolder.Get(); }
    void SetActiveRigid(bool active);

protected:
    void Start() override;
    float RelicDelay() const override { return 1.5f; }
};

class RockController : public CrackObjectController {
public:
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
};
