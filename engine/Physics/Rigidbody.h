#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Component.h"

namespace Engine {

class PhysicsWorld;
namespace PhysicsDetail {
struct BodyEntry;
struct Internals;
// Motion given to a body while it is not in a world, applied when it joins.
struct PendingMotion {
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 impulse{0.0f};
    glm::vec3 force{0.0f};
    glm::vec3 torqueImpulse{0.0f};
    glm::vec3 torque{0.0f};
    bool sleep = false;
};
}  // namespace PhysicsDetail

enum class ForceMode {
    Force,           // newtons, applied over the next step (mass matters)
    Acceleration,    // world units per second squared over the next step (mass ignored)
    Impulse,         // newton seconds, at once (mass matters)
    VelocityChange,  // world units per second, at once (mass ignored)
};

// Axes a body may not move along or turn about (bit flags, combine with |).
enum RigidbodyConstraints : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Puts the colliders of its object under physics. Dynamic bodies are moved by the simulation
// (their pose is written back to the transform after every step; moving the transform yourself
// teleports them); kinematic bodies follow their transform and push dynamic ones. The centre of
// mass is the object's origin. Values set before the body joins the world (or while it is
// disabled) are kept and applied when it joins. Velocities are world units (and radians) per
// second.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear damping: the velocity is divided by (1 + drag * dt) every step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // Puts the body to rest until something touches it or WakeUp is called.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // For kinematic bodies: moves there during the next step, pushing what is in the way.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsDetail::Internals;
    void Changed();

    PhysicsWorld* world_ = nullptr;
    PhysicsDetail::BodyEntry* entry_ = nullptr;
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = kConstraintsNone;
    PhysicsDetail::PendingMotion pending_;
};

}  // namespace Engine
