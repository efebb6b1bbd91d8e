#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class GameObject;
class Transform;

// A named builder of an object tree (what an editor would save as a template). The builder
// receives the freshly made root, already named after the prefab, and adds children and
// components to it; Awake and OnEnable of everything it made run after it returns.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    // Makes the root's transform; empty for a plain Transform (interface prefabs pass a factory
    // of RectTransform).
    std::function<std::unique_ptr<Transform>()> makeTransform;
};

using PrefabRef = std::shared_ptr<const Prefab>;

// Makes an instance of `prefab` under `parent` (local pose identity); returns its root.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Makes an instance at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace Engine
