/*
 * Keeps idle instances in queues, one per name and template index, and lends them out. GetObject
 * registers an unknown name, takes the oldest live instance or creates one, then activates, places
 * and initialises it. The way back runs through deactivation: the instance's own hook calls
 * PushToPooler, which queues and marks it. That in-pool mark must agree with queue membership,
 * since it decides whether an instance may be queued again and whether waking has to remove it.
 */
#include "game/Pooling/PoolingManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/Resources.h"

namespace Halvek::ObjectPool {

namespace {

bool IsLive(const BasePooling* instance) {
    return Engine::IsAlive(instance) && Engine::IsAlive(instance->gameObject());
}

// True for a rotation that does not turn (the identity, its negative, or all zeros).
bool IsNoTurn(const glm::quat& rotation) {
    // The x, y and z parts of a unit quaternion are the axis times sin(angle/2), so they vanish
    // when there is no turn. A one degree turn about y gives y of about 0.0087, far above this
    // limit.
    constexpr float kEpsilon = 1e-6f;
    return std::abs(rotation.x) < kEpsilon && std::abs(rotation.y) < kEpsilon &&
           std::abs(rotation.z) < kEpsilon;
}

}  // namespace

void PoolingManager::Awake() {
    SingletonComponent::Awake();
    if (gameObject()->isDestroying()) {
        return;  // a duplicate
    }
    dictPoolItem.clear();
    if (Serializers) {
        for (const PoolAssetItem& item : Serializers->poolAsset) {
            if (!dictPoolItem.contains(item.key)) {
                Register(item.key, item.ListPooling);
            }
        }
        // Runs after the registration loop, because GetObject would otherwise look up an
        // unregistered name in the PoolingTable resource instead of using the templates listed
        // here.
        for (const PoolAssetItem& item : Serializers->poolAsset) {
            for (int templateIndex = 0; templateIndex < static_cast<int>(item.ListPooling.size());
                 ++templateIndex) {
                for (int i = 0; i < item.amount; ++i) {
                    // The instances made here stay active, so the queue is still empty at the next
                    // call and another one is created. Two templates with an amount of 10 give 20
                    // instances, which DisableAllObject then parks.
                    GetObject(item.key, nullptr, glm::vec3(0.0f), glm::vec3(0.0f), kNoRotation,
                              templateIndex);
                }
            }
        }
    }
    DisableAllObject();
}

void PoolingManager::Register(ePrefabPool name, std::vector<PoolTemplate> templates) {
    // One queue per template, so an index that is valid for the templates is valid for the queues
    // too; GetObject relies on this when it uses the result of QueueOf without a null test.
    DisPoolers[name] = std::vector<Queue>(templates.size());
    ListObj[name].clear();
    auto* holder = Engine::GameObject::Create(std::string(ToString(name)) + "Parent", transform());
    holder->transform()->SetPosition(glm::vec3(0.0f));
    // With the holder unrotated, the local rotation Create reads from a new instance can later
    // serve as a world rotation.
    holder->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    parentPoolers[name] = holder->transform();
    dictPoolItem[name] = std::move(templates);
}

void PoolingManager::UpdatePoolAsset(ePrefabPool name) {
    if (dictPoolItem.contains(name)) {
        return;
    }
    std::vector<PoolTemplate> templates;
    const std::string_view key = ToString(name);
    if (auto table = Engine::Resources::Load<PoolingTable>(PoolingTable::kResourcePath)) {
        for (const PoolSerializer& entry : table->Serializers) {
            if (entry.key != key) {
                continue;
            }
            for (const std::string& path : entry.ItemPooling.resourcePaths) {
                if (auto prefab = Engine::Resources::Load<Engine::Prefab>(path)) {
                    templates.push_back(std::move(prefab));
                } else {
                    Engine::Log::Error("PoolingTable: no template at {} for {}", path, key);
                }
            }
            break;
        }
    } else {
        Engine::Log::Error("PoolingTable is missing from the resources");
    }
    // Registers even an empty list, so a name without templates is not looked up in the table
    // again at each request.
    Register(name, std::move(templates));
}

PoolingManager::Queue* PoolingManager::QueueOf(ePrefabPool name, int templateIndex) {
    auto found = DisPoolers.find(name);
    if (found == DisPoolers.end() || templateIndex < 0 ||
        templateIndex >= static_cast<int>(found->second.size())) {
        return nullptr;
    }
    return &found->second[static_cast<std::size_t>(templateIndex)];
}

BasePooling* PoolingManager::Create(ePrefabPool name, int templateIndex) {
    const PoolTemplate& prefab = dictPoolItem[name][static_cast<std::size_t>(templateIndex)];
    Engine::Transform* holder = parentPoolers[name].Get();
    Engine::GameObject* object = Engine::Instantiate(*prefab, holder);
    auto* instance = object->GetComponent<BasePooling>();
    if (!instance) {
        Engine::Log::Error("Pool template {} of {} has no BasePooling component", prefab->name,
                           ToString(name));
        Engine::Destroy(object);
        return nullptr;
    }
    // Read before anything turns the instance, because GetObject overwrites the rotation at each
    // hand-out and needs the template's own value to return to.
    instance->templateRotation = object->transform()->localRotation();
    instance->poolName = name;
    instance->poolNameString = std::string(ToString(name));
    instance->index = templateIndex;
    instance->SetParrentTrans(holder);
    ListObj[name].emplace_back(instance);
    return instance;
}

BasePooling* PoolingManager::GetObject(ePrefabPool objectName, Engine::Transform* parent,
                                       const glm::vec3& position, const glm::vec3& scale,
                                       const glm::quat& rotation, int index) {
    UpdatePoolAsset(objectName);
    const auto& templates = dictPoolItem[objectName];
    if (templates.empty()) {
        // The insert succeeds just the first time for a name, which keeps repeated requests from
        // filling the log.
        if (reported_.insert(objectName).second) {
            Engine::Log::Error("PoolingManager: no template for {}", ToString(objectName));
        }
        return nullptr;
    }
    const int count = static_cast<int>(templates.size());
    // With two templates, -1, 0 and 1 pass, while 2 and -2 are refused.
    if (index >= count || index < -1) {
        Engine::Log::Error("PoolingManager: {} has no template {} ({} templates)",
                           ToString(objectName), index, count);
        return nullptr;
    }
    const int templateIndex = index == -1 ? Engine::Random::Range(0, count) : index;

    BasePooling* instance = nullptr;
    Queue* queue = QueueOf(objectName, templateIndex);
    // Entries whose object was destroyed while idle are dropped along the way. A queue holding a
    // dead entry and then a live one loses both and hands out the second; an empty queue leads to
    // Create, whose failure ends the request.
    while (!instance) {
        if (!queue->empty()) {
            BasePooling* candidate = queue->front().Get();
            queue->pop_front();
            if (IsLive(candidate)) {
                instance = candidate;
            }
        } else {
            instance = Create(objectName, templateIndex);
            if (!instance) {
                return nullptr;
            }
        }
    }
    // Create has already listed its own instances. One that reached the queue by another route is
    // added here, so that DisableAllObject can find it too.
    auto& everyInstance = ListObj[instance->poolName];
    if (std::find(everyInstance.begin(), everyInstance.end(), instance) == everyInstance.end()) {
        everyInstance.emplace_back(instance);
    }

    // Cleared before activation: OnEnable would otherwise see the mark and search the queue for an
    // instance that has already been taken out.
    instance->_isInPool = false;
    Engine::GameObject* object = instance->gameObject();
    object->SetActive(true);
    if (parent) {
        // Parented before the placement below, so that the world position and rotation set there
        // are the final ones.
        instance->transform()->SetParent(parent, false);
    } else if (!object->activeInHierarchy()) {
        // Parked under a hidden panel: leave it there and hand out another one.
        return GetObject(objectName, parent, position, scale, rotation, index);
    }
    Engine::Transform* node = instance->transform();
    node->SetPosition(position);
    // Exactly zero stands for "not given" and becomes full size; a scale with just one or two zero
    // parts is used as passed.
    node->SetLocalScale(scale == glm::vec3(0.0f) ? glm::vec3(1.0f) : scale);
    node->SetRotation(IsNoTurn(rotation) ? instance->templateRotation : rotation);
    instance->Init({});
    return instance;
}

void PoolingManager::DisableAllObject() {
    for (auto& [name, instances] : ListObj) {
        Engine::Transform* holder = parentPoolers[name].Get();
        for (const auto& handle : instances) {
            BasePooling* instance = handle.Get();
            if (!IsLive(instance)) {
                continue;
            }
            // Deactivated before it moves, so a parked instance does not wake under the holder.
            instance->gameObject()->SetActive(false);
            if (holder) {
                instance->transform()->SetParent(holder, true);
            }
            // Deactivation normally queues the instance through OnDisable. This covers one that
            // was already inactive without being queued.
            if (!instance->IsInPool()) {
                PushToPooler(instance);
            }
        }
    }
}

void PoolingManager::PushToPooler(BasePooling* instance) {
    // The mark stops a second entry for the same instance, which would let two callers receive one
    // object.
    if (!IsLive(instance) || instance->IsInPool()) {
        return;
    }
    instance->CheckEnum();
    UpdatePoolAsset(instance->poolName);
    // Without a matching queue the instance stays unmarked, so the mark is set just when an entry
    // really exists.
    if (Queue* queue = QueueOf(instance->poolName, instance->index)) {
        queue->emplace_back(instance);
        instance->_isInPool = true;
    }
}

void PoolingManager::OutThePooler(BasePooling* instance) {
    if (!IsLive(instance)) {
        return;
    }
    instance->CheckEnum();
    UpdatePoolAsset(instance->poolName);
    if (Queue* queue = QueueOf(instance->poolName, instance->index)) {
        // Taken once, because the loop puts entries back while it runs. Removing B from A, B, C
        // moves A to the back, drops B and moves C, leaving A, C.
        const std::size_t count = queue->size();
        // Once round the whole queue, so the others come back in their order.
        for (std::size_t i = 0; i < count; ++i) {
            Engine::Ref<BasePooling> entry = queue->front();
            queue->pop_front();
            if (entry.Get() != instance) {
                queue->push_back(std::move(entry));
            }
        }
    }
    instance->_isInPool = false;
}

Engine::Transform* PoolingManager::Holder(ePrefabPool name) const {
    auto found = parentPoolers.find(name);
    return found != parentPoolers.end() ? found->second.Get() : nullptr;
}

int PoolingManager::IdleCount(ePrefabPool name, int templateIndex) const {
    auto found = DisPoolers.find(name);
    if (found == DisPoolers.end() || templateIndex < 0 ||
        templateIndex >= static_cast<int>(found->second.size())) {
        return 0;
    }
    return static_cast<int>(found->second[static_cast<std::size_t>(templateIndex)].size());
}

}  // namespace Halvek::ObjectPool
