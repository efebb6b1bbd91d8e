#pragma once

#include <any>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Pooling/ePrefabPool.h"

namespace Halvek::ObjectPool {

// Base of every pooled component (on the root of a pool template). An instance goes back to its
// pool whenever its object becomes inactive, for whatever reason, so despawning is deactivating.
// A subclass that overrides OnEnable or OnDisable calls the base first. Main thread only.
class BasePooling : public Engine::Component {
public:
    ePrefabPool poolName = ePrefabPool::None;
    // poolName as text, written at creation; wins over poolName when they differ.
    std::string poolNameString;
    // The template index within the name.
    int index = 0;
    // The holder the instance was made under.
    Engine::Ref<Engine::Transform> parrentTrans;
    // The rotation of the template's root, used when a caller asks for no rotation.
    glm::quat templateRotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool IsInPool() const { return _isInPool; }

    // Called on every hand-out, after placement, with an empty list; resets subclass state.
    virtual void Init(const std::vector<std::any>& args);
    // Deactivates the object (the despawn).
    virtual void Disable();
    // Deactivates it after `time` seconds of game time (routine "WaitDisable").
    virtual void Disable(float time);

    void SetParrentTrans(Engine::Transform* node) { parrentTrans = node; }
    // Re-parents the instance under its holder.
    void ResetToParrent();
    // Re-reads poolName from poolNameString when the two differ.
    void CheckEnum();

protected:
    // Becoming active while marked in the pool takes the instance out of its queue.
    void OnEnable() override;
    // Becoming inactive puts it into its queue.
    void OnDisable() override;

private:
    friend class PoolingManager;
    Engine::Routine WaitDisable(float time);

    bool _isInPool = false;
};

}  // namespace Halvek::ObjectPool
