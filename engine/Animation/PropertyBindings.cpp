/*
 * Keeps one process-wide map from property name to binding, filled with the Transform and
 * GameObject entries the first time it is used. Lookups and additions both go through Bindings(),
 * so those entries are in place before anything else is added or found. Entries can be replaced
 * but are never erased, so a pointer from Find keeps its address until the map is destroyed at
 * exit.
 */
#include "engine/Animation/PropertyBindings.h"

#include <map>
#include <memory>

#include "engine/Core/Transform.h"

namespace Engine {
namespace {

using Registry = std::map<std::string, std::unique_ptr<PropertyBinding>, std::less<>>;

// Replaces in place, so animators already bound keep a valid pointer.
void AddTo(Registry& registry, PropertyBinding binding) {
    // Makes an empty slot when the name is new. The key is copied here, before the binding is
    // moved from below.
    auto& slot = registry[binding.name];
    if (slot) {
        *slot = std::move(binding);
    } else {
        slot = std::make_unique<PropertyBinding>(std::move(binding));
    }
}

template <class C, class V>
PropertyBinding Make(std::string name, std::function<V(const C&)> get,
                     std::function<void(C&, const V&)> set) {
    PropertyBinding binding;
    binding.name = std::move(name);
    binding.valueIndex = AnimationValueIndex<V>();
    // C must be Transform or GameObject: any type but GameObject gets the object's transform,
    // which the casts below then treat as a C.
    binding.find = [](GameObject& object) -> Object* {
        if constexpr (std::is_same_v<C, GameObject>) {
            return &object;
        } else {
            return object.transform();
        }
    };
    // The cast is unchecked, so h has to be what this binding's own find returned.
    binding.get = [get = std::move(get)](Object& h) -> AnimationValue {
        return get(static_cast<const C&>(h));
    };
    // A value holding another alternative is ignored: a float sent to a vec3 property leaves it
    // unchanged.
    binding.set = [set = std::move(set)](Object& h, const AnimationValue& v) {
        if (const V* typed = std::get_if<V>(&v)) {
            set(static_cast<C&>(h), *typed);
        }
    };
    return binding;
}

Registry& Bindings() {
    static Registry registry = [] {
        Registry r;
        // Fills the local map directly, because PropertyBindings::Add would re-enter Bindings()
        // while its static is still being initialised.
        AddTo(r,
              Make<Transform, glm::vec3>(
                  "Transform.localPosition", [](const Transform& t) { return t.localPosition(); },
                  [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }));
        AddTo(r,
              Make<Transform, glm::quat>(
                  "Transform.localRotation", [](const Transform& t) { return t.localRotation(); },
                  [](Transform& t, const glm::quat& v) { t.SetLocalRotation(v); }));
        AddTo(r, Make<Transform, glm::vec3>(
                     "Transform.localEulerAngles",
                     [](const Transform& t) { return t.localEulerAngles(); },
                     [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }));
        AddTo(r, Make<Transform, glm::vec3>(
                     "Transform.localScale", [](const Transform& t) { return t.localScale(); },
                     [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }));
        AddTo(r, Make<GameObject, bool>(
                     "GameObject.active", [](const GameObject& o) { return o.activeSelf(); },
                     [](GameObject& o, const bool& v) { o.SetActive(v); }));
        return r;
    }();
    return registry;
}

}  // namespace

void PropertyBindings::Add(PropertyBinding binding) {
    AddTo(Bindings(), std::move(binding));
}

const PropertyBinding* PropertyBindings::Find(std::string_view name) {
    const Registry& registry = Bindings();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second.get();
}

// Names come out in the map's string order, not in the order they were registered.
std::vector<std::string> PropertyBindings::Names() {
    std::vector<std::string> names;
    for (const auto& [name, binding] : Bindings()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace Engine
