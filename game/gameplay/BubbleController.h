#pragma once

#include "engine/Core/Ref.h"
#include "game/Pooling/BasePooling.h"

namespace Engine {
class GameObject;
class MeshRenderer;
}  // namespace Engine

// A foam bubble left on the item during the foam pass (pool entry Bubble). Every time it is
// taken from the pool its visual child grows from nothing to full size in 0.2 s, stays, fades out
// from 0.7 s in 0.5 s, then the bubble leaves the item and goes back to the pool. Main thread
// only.
class BubbleController : public Halvek::ObjectPool::BasePooling {
public:
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::GameObject> bubble;

protected:
    void OnEnable() override;
};
