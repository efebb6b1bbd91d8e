/*
 * Implements scene nodes that own their components, with parent and child links read through the
 * transform. Attach is the one path by which components enter, and activation changes go through
 * the world so that the whole subtree is refreshed.
 */
#include "engine/Core/GameObject.h"

#include <stdexcept>

#include "engine/Core/World.h"

namespace Engine {

GameObject* CreateGameObject(std::string name, std::unique_ptr<Transform> transform,
                             Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), std::move(transform), parent);
}

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)) {
    // transform_ is still null inside this Attach, so the transform is stored without being
    // registered or refreshed.
    transform_ = static_cast<Transform*>(Attach(std::move(transform)));
}

GameObject::~GameObject() {
    // Components go in reverse order of creation; the transform (first) goes last.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

int GameObject::childObjectCount() const {
    return transform_->childCount();
}

GameObject* GameObject::childObject(int index) const {
    return transform_->GetChild(index)->gameObject();
}

GameObject* GameObject::parentObject() const {
    Transform* parent = transform_->parent();
    return parent ? parent->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("layer must be between 0 and 31");
    }
    layer_ = layer;
}

// Walks up to the root on each call; one inactive ancestor is enough for false.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object;) {
        if (!object->activeSelf_) {
            return false;
        }
        const Transform* parent = object->transform_->parent();
        object = parent ? parent->gameObject() : nullptr;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Must change before the refresh, because components read it back through activeInHierarchy.
    activeSelf_ = active;
    World::Current().RefreshSubtree(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list entry come before RefreshState: it returns early without an owner, and Awake
    // may already look up this component on the object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (raw != transform_ && transform_ != nullptr) {
        World::Current().RegisterComponent(raw);
        raw->RefreshState();
    }
    return raw;
}

}  // namespace Engine
