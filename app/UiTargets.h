#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/World.h"

namespace Engine {
class GameObject;
namespace UI {
class Selectable;
}
}  // namespace Engine

namespace Shinebox {

// Where a bot presses to reach an interface element, as a player would: a point of its rect on
// screen where the event system's top element is the element itself or a part of it (so an
// overlay or a popup over it would be pressed instead, and is not mistaken for it). Screen
// pixels, origin bottom-left. Looks at the centre first, then at a grid of points inside the
// rect. nullopt when the element is inactive, has no rect, or is covered everywhere.
std::optional<glm::vec2> PressPointOf(Engine::GameObject* element);

// Every active, interactable control (button, toggle, slider...) of the current world that can
// be pressed now, with its press point.
struct Pressable {
    Engine::UI::Selectable* control = nullptr;
    glm::vec2 point{0.0f};
};
std::vector<Pressable> VisiblePressables();

// The components of type T of the current world that FindObjectsOfType<T> would give, in the
// same order, for lookups a bot makes every frame. FindObjectsOfType walks every component with
// a dynamic_cast (its type checks compare type names); here the walk is redone only when the
// world's findable version has moved, or a remembered component was destroyed, and each call
// filters the remembered ones as the walk would (alive, not being destroyed, active unless
// `includeInactive`). Main thread only.
template <class T>
std::vector<T*> LiveObjectsOfType(bool includeInactive = false);
// The first of them, or nullptr.
template <class T>
T* LiveObjectOfType(bool includeInactive = false);

namespace UiTargetsDetail {
template <class T>
struct TypeCache {
    const Engine::World* world = nullptr;
    std::uint64_t version = 0;
    std::vector<Engine::Ref<T>> candidates;  // active or not, in creation order
};

template <class T>
TypeCache<T>& Refreshed() {
    static TypeCache<T> cache;
    Engine::World& world = Engine::World::Current();
    bool stale = cache.world != &world || cache.version != world.findableVersion();
    for (const Engine::Ref<T>& candidate : cache.candidates) {
        stale = stale || !candidate;
    }
    if (stale) {
        cache.candidates.clear();
        for (T* component : world.FindObjectsOfType<T>(true)) {
            cache.candidates.emplace_back(component);
        }
        cache.world = &world;
        cache.version = world.findableVersion();
    }
    return cache;
}

template <class T>
bool Findable(const T* component, bool includeInactive) {
    return component && !component->isDestroying() && !component->gameObject()->isDestroying() &&
           (includeInactive || component->gameObject()->activeInHierarchy());
}
}  // namespace UiTargetsDetail

template <class T>
std::vector<T*> LiveObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (const Engine::Ref<T>& candidate : UiTargetsDetail::Refreshed<T>().candidates) {
        if (T* component = candidate.Get(); UiTargetsDetail::Findable(component, includeInactive)) {
            found.push_back(component);
        }
    }
    return found;
}

template <class T>
T* LiveObjectOfType(bool includeInactive) {
    for (const Engine::Ref<T>& candidate : UiTargetsDetail::Refreshed<T>().candidates) {
        if (T* component = candidate.Get(); UiTargetsDetail::Findable(component, includeInactive)) {
            return component;
        }
    }
    return nullptr;
}

}  // namespace Shinebox
