#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Ref.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/ePrefabPool.h"
#include "game/core/SingletonComponent.h"

namespace Halvek::ObjectPool {

// The "no rotation" argument of GetObject: the template's own rotation is used.
inline constexpr glm::quat kNoRotation{0.0f, 0.0f, 0.0f, 0.0f};

// Hands out reusable instances of the pool templates by name. Names of the PoolAsset are
// registered and pre-warmed (`amount` instances per template) when the manager wakes; any other
// name is registered from the PoolingTable resource on its first use. Instances live under a
// holder object per name ("<Name>Parent", a child of the manager) until handed out, and are never
// destroyed by the pool. A name with no template logs (once) and gives none. Main thread only.
class PoolingManager : public Halvek::SingletonComponent<PoolingManager> {
public:
    using Queue = std::deque<Engine::Ref<BasePooling>>;

    // Set by the scene builder before Awake; may stay unset.
    std::shared_ptr<const PoolAsset> Serializers;
    std::map<ePrefabPool, std::vector<PoolTemplate>> dictPoolItem;
    // One first-in-first-out queue of idle instances per template index.
    std::map<ePrefabPool, std::vector<Queue>> DisPoolers;
    // Every instance ever made for the name, active or idle.
    std::map<ePrefabPool, std::vector<Engine::Ref<BasePooling>>> ListObj;
    std::map<ePrefabPool, Engine::Ref<Engine::Transform>> parentPoolers;

    // An active instance placed at the world `position`, under `parent` when given. A zero
    // `scale` means (1,1,1); a rotation without turn (kNoRotation or the identity) means the
    // template's rotation; `index` -1 picks a random template. None when the name has no template
    // or `index` is outside its templates.
    BasePooling* GetObject(ePrefabPool objectName, Engine::Transform* parent = nullptr,
                           const glm::vec3& position = glm::vec3(0.0f),
                           const glm::vec3& scale = glm::vec3(0.0f),
                           const glm::quat& rotation = kNoRotation, int index = -1);
    // GetObject cast to the template's component type (none when it is not a T).
    template <class T>
    T* GetObject(ePrefabPool objectName, Engine::Transform* parent = nullptr,
                 const glm::vec3& position = glm::vec3(0.0f),
                 const glm::vec3& scale = glm::vec3(0.0f), const glm::quat& rotation = kNoRotation,
                 int index = -1) {
        return dynamic_cast<T*>(GetObject(objectName, parent, position, scale, rotation, index));
    }

    // Every live instance of every name goes inactive, under its holder, into its queue.
    void DisableAllObject();
    // Called by an instance that became inactive.
    void PushToPooler(BasePooling* instance);
    // Called by an instance marked in the pool that became active by other means than GetObject.
    void OutThePooler(BasePooling* instance);
    // Registers the name from the table when it is not registered yet.
    void UpdatePoolAsset(ePrefabPool name);

    Engine::Transform* Holder(ePrefabPool name) const;
    // Idle instances waiting in the queue of a template (0 for an unknown name or index).
    int IdleCount(ePrefabPool name, int templateIndex = 0) const;

protected:
    void Awake() override;

private:
    void Register(ePrefabPool name, std::vector<PoolTemplate> templates);
    BasePooling* Create(ePrefabPool name, int templateIndex);
    Queue* QueueOf(ePrefabPool name, int templateIndex);

    std::set<ePrefabPool> reported_;
};

}  // namespace Halvek::ObjectPool
