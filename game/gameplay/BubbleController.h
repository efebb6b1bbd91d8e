#pragma once

#include "engine/Core/Ref.h"
#include "engine/Physics/Physics.h"
#include "game/Pooling/BasePooling.h"

namespace Engine {
class GameObject;
class MeshRenderer;
}  // namespace Engine

// A foam bubble left on the item during the foam pass (pool entry Bubble). Every time it is
// taken from the pool its visual child grows from nothing to full size in 0.2 s, stays, fades out
// from 0.7 s in 0.5 s, then the bubble leaves the item and goes back to the pool. Main thread
// only.
//
// The bubble's root carries a trigger sphere on kLayer, which the cleaner's spacing test finds.
// The gun's stream ray leaves kLayer out of its mask so the stream passes through bubbles.
class BubbleController : public Halvek::ObjectPool::BasePooling {
public:
    // The layer of the bubbles' colliders, and its mask bit.
    static constexpr int kLayer = 12;
    static constexpr Engine::LayerMask kLayerMask = 1u << kLayer;
    // Seconds of game time.
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kFadeDelaySeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.5f;

    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::GameObject> bubble;

protected:
    // Gives the renderer a material of its own, so fading one bubble fades no other.
    void Awake() override;
    void OnEnable() override;
    // Stops the bubble's tweens, so a bubble put away early does not finish its life in the pool.
    void OnDisable() override;

private:
    void StopTweens();
    void BackToPool();
};
