#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Mesh.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace PhysicsDetail {
struct ColliderEntry;
struct Internals;
}  // namespace PhysicsDetail

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// Base of the collision shapes. A collider is part of the physics world while it is active and
// enabled, on its object's layer. With an enabled Rigidbody on the same object it moves with that
// body; without one it is static and follows its transform (moving a static collider every frame,
// as a turntable does, is allowed). Sizes are in the object's local units: the transform's scale
// applies. Events are raised after the physics step, never during it.
class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    // A trigger reports overlaps (triggerEntered/triggerExited) but takes no collision response.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The enabled Rigidbody on this object, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as last brought up to date; empty when not in a world.
    Bounds bounds() const;

    // Raised after the step in which contact with another collider began or ended.
    Event<const Collision&> collisionEntered;
    Event<const Collision&> collisionExited;
    // Raised after the step in which a trigger overlap with `other` began or ended.
    Event<Collider&> triggerEntered;
    Event<Collider&> triggerExited;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when a size, centre or mesh changed.
    void ShapeChanged();

private:
    friend struct PhysicsDetail::Internals;
    PhysicsWorld* world_ = nullptr;
    PhysicsDetail::ColliderEntry* entry_ = nullptr;
    bool isTrigger_ = false;
};

// A box of `size` around `center` (local units).
class BoxCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size) {
        size_ = size;
        ShapeChanged();
    }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

// A sphere; with a non-uniform scale its radius follows the largest axis.
class SphereCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
