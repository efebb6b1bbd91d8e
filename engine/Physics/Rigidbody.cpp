/*
 * Gives a GameObject a Bullet body and lets callers move it, whether or not that body is in the
 * simulation yet. Settings are stored in the component and flagged to the PhysicsWorld through
 * BodyChanged. Motion calls go to Bullet when the body is live; otherwise they collect in
 * pending_, which TakeOut also fills with the velocities of a dynamic body leaving the world.
 * Enabling registers the body and disabling removes it.
 */
#include "engine/Physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/PhysicsEntries.h"
#include "engine/Physics/PhysicsWorld.h"

namespace Engine {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

// Motion goes straight to Bullet once the body is in the world as what it is meant to be;
// before that it is kept and applied when the body joins.
bool Live(const PhysicsDetail::BodyEntry* entry, bool kinematic) {
    // The kinematic flags differ between a call to SetIsKinematic and the time the entry catches
    // up. A body just switched to dynamic whose entry is still kinematic is not live, so a
    // velocity set then waits in pending_ instead of going to Bullet.
    return entry && entry->inWorld && entry->kinematic == kinematic;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // RemoveBody and the physics world's own teardown both clear world_, so a body that is already
    // disabled, or that outlives the physics, is not removed twice.
    if (world_) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(World::Current()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::Changed() {
    if (world_) {
        world_->BodyChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    Changed();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ != kinematic) {
        isKinematic_ = kinematic;
        Changed();
    }
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}
void Rigidbody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    Changed();
}

glm::vec3 Rigidbody::velocity() const {
    return Live(entry_, isKinematic_) ? ToGlm(entry_->rigid()->getLinearVelocity())
                                      : pending_.velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    pending_.velocity = velocity;
    if (Live(entry_, isKinematic_) && !isKinematic_) {
        entry_->rigid()->setLinearVelocity(ToBt(velocity));
        // Bullet does not integrate a sleeping body, so without this the new velocity would not
        // move it.
        entry_->rigid()->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return Live(entry_, isKinematic_) ? ToGlm(entry_->rigid()->getAngularVelocity())
                                      : pending_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    pending_.angularVelocity = radiansPerSecond;
    if (Live(entry_, isKinematic_) && !isKinematic_) {
        entry_->rigid()->setAngularVelocity(ToBt(radiansPerSecond));
        entry_->rigid()->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (!Live(entry_, isKinematic_)) {
        switch (mode) {
            case ForceMode::Force:
                pending_.force += force;
                break;
            case ForceMode::Acceleration:
                // Stored as a force with the mass of this moment: acceleration 3 on mass 2 adds 6,
                // and a later SetMass does not rescale it.
                pending_.force += force * mass_;
                break;
            case ForceMode::Impulse:
                pending_.impulse += force;
                break;
            case ForceMode::VelocityChange:
                pending_.velocity += force;
                break;
        }
        pending_.sleep = false;
        return;
    }
    btRigidBody* rigid = entry_->rigid();
    rigid->activate(true);
    switch (mode) {
        case ForceMode::Force:
            rigid->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            rigid->applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            rigid->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity directly skips the linear factor that Bullet applies to forces
            // and impulses, so it is applied here: adding (1, 1, 0) with factor (1, 0, 1) changes
            // x alone.
            rigid->setLinearVelocity(rigid->getLinearVelocity() +
                                     ToBt(force) * rigid->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (!Live(entry_, isKinematic_)) {
        // Without the inertia at hand, accelerations are kept as if the inertia were the mass.
        switch (mode) {
            case ForceMode::Force:
                pending_.torque += torque;
                break;
            case ForceMode::Acceleration:
                pending_.torque += torque * mass_;
                break;
            case ForceMode::Impulse:
                pending_.torqueImpulse += torque;
                break;
            case ForceMode::VelocityChange:
                pending_.angularVelocity += torque;
                break;
        }
        pending_.sleep = false;
        return;
    }
    btRigidBody* rigid = entry_->rigid();
    rigid->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rigid->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration, and Bullet keeps the inverse inertia,
            // so it is inverted back. With an inverse inertia of 0.5 about an axis, an
            // acceleration of 3 there needs a torque of 6.
            rigid->applyTorque(rigid->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rigid->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rigid->setAngularVelocity(rigid->getAngularVelocity() + t * rigid->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    // The transform's position serves as the center of rotation. A force (0, 0, 10) applied 2
    // units along x gives the arm (2, 0, 0) and the torque (0, -20, 0); a force in line with the
    // arm gives none.
    const glm::vec3 arm = position - transform()->position();
    AddForce(force, mode);
    AddTorque(glm::cross(arm, force), mode);
}

void Rigidbody::Sleep() {
    if (isKinematic_) {
        return;
    }
    if (!Live(entry_, isKinematic_)) {
        pending_.sleep = true;
        pending_.velocity = pending_.angularVelocity = glm::vec3(0.0f);
        return;
    }
    btRigidBody* rigid = entry_->rigid();
    // Leftover velocities would carry on at the next wake-up, so they are cleared.
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    pending_.sleep = false;
    if (Live(entry_, isKinematic_)) {
        entry_->rigid()->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    if (!Live(entry_, isKinematic_)) {
        return pending_.sleep;
    }
    // A live kinematic body reports false whatever its Bullet state.
    return !isKinematic_ && entry_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!entry_ || !isKinematic_) {
        transform()->SetPosition(position);
        return;
    }
    // The target is a full pose, so the first call fills in the current rotation; if MoveRotation
    // came before, its rotation is kept.
    if (!entry_->hasMoveTarget) {
        entry_->moveRotation = transform()->rotation();
    }
    entry_->movePosition = position;
    entry_->hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!entry_ || !isKinematic_) {
        transform()->SetRotation(rotation);
        return;
    }
    if (!entry_->hasMoveTarget) {
        entry_->movePosition = transform()->position();
    }
    entry_->moveRotation = rotation;
    entry_->hasMoveTarget = true;
}

}  // namespace Engine
