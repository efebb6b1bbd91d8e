#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Physics.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/VertexPaint.h"

namespace Engine {
class GameObject;
class ParticleSystem;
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
    Engine::LayerMask bubbleLayer = 0;

    // The current clean fraction, shared by everything that reads CleanLevel.
    static inline float clean = 0.0f;
    // clean + (1 - cleanPercent of the current level): 1 exactly when clean reaches cleanPercent.
    static float CleanLevel();

    Engine::Ref<Engine::GameObject> taregtObject;
    float timeWinCountdown = 3.0f;
    bool countdownWin = false;
    std::vector<glm::vec3> listBubblePos;
    glm::vec3 tempBubblePos{0.0f};

    // Raised with the clean fraction after every paint.
    static inline Engine::Event<float> OnClean;

    // On OnGameStart: prepares the item of a level without a rock.
    void StartGame();
    // Takes the level's target object: its own mesh, all colours red, the pass and the radius.
    void SetupTargetObject();
    // Paints at the stream's hit point (world).
    void ColorVertecis(const glm::vec3& hitPoint);
    // Foam pass only: leaves a bubble at the hit point unless one is near.
    void SpawnBubble(const glm::vec3& hitPoint);
    // Pauses the near-win countdown (the stream is off the item).
    void CheckDoneCountdownWin();
    // Ends a washing pass.
    void FadeColor();
    // Writes the colours to the mesh and publishes them to GameManager::_colors.
    void UpdateMesh();

    const VertexPaint& paint() const { return paint_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnDoneWash(Engine::Component* sender, const std::any& payload);

    VertexPaint paint_;
    Halvek::EventCallback doneWashListener_;
};
