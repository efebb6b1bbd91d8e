#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Mesh.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/BubbleController.h"
#include "game/gameplay/VertexPaint.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

// Paints and measures how clean the item is: red vertex colours are dirt, green are clean. Where
// the stream hits, the vertices within cleaningRadius turn towards green, the more the closer;
// the clean fraction is the share of vertices whose green is above 0.8. Reaching the level's
// cleanPercent ends washing; getting within 95 % of it and keeping the stream on the item for
// 3 s more ends it too. Foam levels are washed twice, foam first (leaving bubbles), then water.
// Sits with the gun's controller. Main thread only.
class Cleaner : public Halvek::SingletonComponent<Cleaner> {
public:
    float cleaningRadius = 1.0f;  // world units
    Engine::Ref<Engine::ParticleSystem> mudParticles;
    Engine::Ref<Engine::ParticleSystem> bubbleParticles;
    Engine::PrefabRef bubblePrefab;
    // Layers whose colliders keep a new bubble away (the pooled bubbles stand on one).
    Engine::LayerMask bubbleLayer = BubbleController::kLayerMask;

    // Tuning of the rules (world units and seconds of game time).
    static constexpr float kDefaultRadius = 1.0f;
    // Rock levels and level index kWideRadiusLevel wash with this radius.
    static constexpr float kWideRadius = 1.5f;
    static constexpr int kWideRadiusLevel = 3;
    // The near-win countdown starts once clean / cleanPercent is above this share.
    static constexpr float kNearWinShare = 0.95f;
    static constexpr float kWinCountdownSeconds = 3.0f;
    // No bubble closer than this to the last one or to any live one.
    static constexpr float kBubbleSpacing = 0.2f;

    // The current clean fraction, shared by everything that reads CleanLevel.
    static inline float clean = 0.0f;
    // clean + (1 - cleanPercent of the current level): 1 exactly when clean reaches cleanPercent.
    // Without a level record (no catalogue, index past the last level) the threshold counts as 1.
    static float CleanLevel();
    // The same shift for a clean fraction `value`: value + (1 - cleanPercent), unclamped.
    static float CleanLevelFor(float value);

    Engine::Ref<Engine::GameObject> taregtObject;
    float timeWinCountdown = kWinCountdownSeconds;
    bool countdownWin = false;
    std::vector<glm::vec3> listBubblePos;
    glm::vec3 tempBubblePos{0.0f};

    // Raised with the clean fraction after every paint.
    static inline Engine::Event<float> OnClean;
    // Raised when the level's washing is done (its only pass, or a foam level's water pass).
    static inline Engine::Event<> OnWashDone;
    // Raised when a foam level's foam pass is done: the water pass follows the gun switch.
    static inline Engine::Event<> OnFoamPassDone;
    // Raised with the uniform scale the gun's current stream effect takes for this level's
    // radius (1, or 1.5 on wide levels) when a target is set up.
    static inline Engine::Event<float> OnStreamScale;

    // On OnGameStart: prepares the item of a level without a rock.
    void StartGame();
    // Takes the level flow's target object: gives its MeshFilter a mesh of its own when the mesh
    // is shared, makes every colour red and indexes the vertices (allocates; once per level),
    // sets the first pass, the countdown and the radius (with the gun's stream effect sized to
    // match), then publishes the colours.
    void SetupTargetObject();
    // Paints at the stream's hit point (world), raises OnClean, and starts the near-win
    // countdown or ends the pass when the clean fraction calls for it. Does nothing before a
    // target was set up. Measures only the vertices near the hit point.
    void ColorVertecis(const glm::vec3& hitPoint);
    // Foam pass only: leaves a bubble at the hit point unless one is near.
    void SpawnBubble(const glm::vec3& hitPoint);
    // Pauses the near-win countdown (the stream is off the item).
    void CheckDoneCountdownWin();
    // Ends a washing pass.
    void FadeColor();
    // Publishes the colours to the level's state (GameManager::state.colors; the mesh is painted
    // in place and its changed range is already marked for upload). Copies only the colours
    // changed since the last call, or all of them when the state does not hold this item's.
    void UpdateMesh();

    const VertexPaint& paint() const { return paint_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnDoneWash(Engine::Component* sender, const std::any& payload);
    // The pass is over: the finished or foam look and, unless a foam level, the level's end.
    void EndPass();
    void PlayMud(const glm::vec3& point, std::size_t vertexCount);
    void MarkUnpublished(Engine::Mesh::Range range);

    VertexPaint paint_;
    // The transform that places the painted mesh (the target or the child holding the mesh).
    Engine::Ref<Engine::Transform> meshTransform_;
    // Colours changed since the last UpdateMesh, as one index range.
    std::size_t unpublishedBegin_ = 0;
    std::size_t unpublishedEnd_ = 0;
    Halvek::EventCallback doneWashListener_;
};
