#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "engine/Physics/Physics.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/CrackFragment.h"

namespace Engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

// The hammer of a rock level. It strikes on its own whenever one of its two probe rays touches a
// rock piece (once the player has touched the screen); each strike breaks that piece further, and
// the 11th frees the item, which spins once and goes back to the turntable, growing back to its
// own scale on the way if its holder shrank it. Main thread only.
//
// Enabled: not armed, count 0, and live after the 0.25 s cool-down. A strike: the animator's
// "smash" turns true; its clip calls EventOnSmash at the impact and EventOnEndSmash at its end.
class HammerController : public Halvek::SingletonComponent<HammerController> {
public:
    // Strikes that free the item.
    static constexpr int kStrikesToFree = 11;
    // Seconds of the freed item's turn, and of its way back to the turntable.
    static constexpr float kSpinSeconds = 3.0f;
    static constexpr float kReturnSeconds = 1.0f;

    Engine::Ref<Engine::Animator> animator;  // bool "smash"; events EventOnSmash, EventOnEndSmash
    Engine::Ref<Engine::Transform> startPosUp;
    Engine::Ref<Engine::Transform> endPosUp;
    Engine::Ref<Engine::Transform> startPosDown;
    Engine::Ref<Engine::Transform> endPosDown;
    Engine::Ref<Engine::Transform> dirAddForcePos;
    Engine::LayerMask crackObjectLayer = 1u << kCrackPieceLayer;
    // Optional: chips bursting where a strike lands (moved there and played).
    Engine::Ref<Engine::ParticleSystem> crackVFX;
    // One model per hammer skin id; the selected one is shown when the hammer is enabled.
    std::vector<Engine::Ref<Engine::GameObject>> listSkinHammer;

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
    void ShowSelectedSkin();
    void StrikeEffects(const glm::vec3& point);
    void FreeItem();
    void ReturnItem(Engine::Transform* item);
    void ReturnCamera();
    void EndSmashing();

    // The pieces the last detection found (the hits' colliders may be gone by the impact).
    Engine::Ref<Engine::GameObject> pieceUp_;
    Engine::Ref<Engine::GameObject> pieceDown_;
    // Bumped on every enable, so a spin or return left from an earlier rock level does nothing.
    int activation_ = 0;
    // The freed item's own scale, under its holder.
    glm::vec3 itemScale_{1.0f};
};
