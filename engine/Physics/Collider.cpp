/*
 * Registers a collider with the current world's physics when it is enabled, and passes later shape
 * or trigger changes on to that world. While `world_` is null, those changes and removal do
 * nothing.
 */
#include "engine/Physics/Collider.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() {
    if (world_) {
        world_->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ != trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // Disabled bodies are skipped, so a collider whose bodies are all disabled counts as static.
    for (Rigidbody* body : gameObject()->GetComponents<Rigidbody>()) {
        if (body->isActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    return world_ ? world_->ColliderBounds(*this) : Bounds{};
}

void Collider::OnEnable() {
    PhysicsWorld::Of(World::Current()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) {
        world_->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (world_) {
        world_->ColliderChanged(*this);
    }
}

}  // namespace Engine
