// Bringing Bullet up to date with the components: shapes, filters, poses and body settings.

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/PhysicsEntries.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// Bullet poses hold only rotation and position; scale is built into the shapes instead.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Updates one collider that has no body: shape, then filter, then pose. Changes to shape or filter
// take the object out of the world, and the last step adds it back with the new settings.
void SyncStatic(WorldState& state, ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    const Transform& t = *collider.transform();
    const glm::vec3 scale = t.lossyScale();
    const int layer = collider.gameObject()->layer();
    const bool trigger = collider.isTrigger();
    if (entry.Stale(scale)) {
        state.TakeOut(entry);
        const bool ok = state.shapes.Build(entry, scale, false);
        // Recorded even when the build fails, so the attempt counts as done for these settings and
        // this scale.
        entry.builtScale = scale;
        entry.shapeDirty = false;
        // A new shape can come with a new centre offset although the Transform has not moved, so
        // the pose must be written again.
        entry.transformVersion = ~0ull;
        if (!ok) {
            entry.object.reset();
            return;
        }
        if (!entry.object) {
            entry.object.reset(new btCollisionObject());
            // The cast matters because the user pointer is a void pointer: it has to be read back
            // as the same type it was stored as, EntryBase.
            entry.object->setUserPointer(static_cast<EntryBase*>(&entry));
        }
        entry.object->setCollisionShape(entry.shape.get());
    }
    if (!entry.object) {
        return;
    }
    // Bullet takes group and mask when an object is added, so a changed layer needs a fresh add.
    // The initial layer of -1 makes this run for a new entry.
    if (layer != entry.layer || trigger != entry.trigger) {
        state.TakeOut(entry);
        entry.layer = layer;
        entry.trigger = trigger;
        int flags = entry.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                        : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        entry.object->setCollisionFlags(flags);
    }
    const std::uint64_t version = t.worldVersion();
    const bool moved = version != entry.transformVersion;
    if (moved) {
        // The centre goes through the full transform, including scale: centre (1,0,0) at scale 2
        // and position (5,0,0), unrotated, lands at (7,0,0).
        entry.object->setWorldTransform(
            btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(ColliderCenter(collider)))));
        entry.transformVersion = version;
    }
    if (!entry.inWorld) {
        state.world->addCollisionObject(entry.object.get(), WorldState::LayerGroup(layer),
                                        static_cast<int>(state.layerCollisions[layer]));
        entry.inWorld = true;
    } else if (moved) {
        // Refreshes the broadphase box at once, because a query may run before the next step and
        // would otherwise look in the old place.
        state.world->updateSingleAabb(entry.object.get());
    }
}

float DampingFor(float drag, double step) {
    // Bullet scales velocity by (1 - d)^dt; match a division by (1 + drag * dt) per step.
    if (drag <= 0.0f || step <= 0.0) {
        return 0.0f;
    }
    // For drag 2 and a step of 0.5, perStep is 1 / 2 = 0.5 and the result is 1 - 0.5^2 = 0.75.
    // Bullet then computes (1 - 0.75)^0.5 = 0.5, the wanted factor.
    const double perStep = 1.0 / (1.0 + drag * step);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
}

void ApplyProperties(WorldState& state, BodyEntry& body) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody* rigid = body.rigid();
    const bool kinematic = rb.isKinematic();
    int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                      : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    flags = body.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                         : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid->setCollisionFlags(flags);
    // Zero mass keeps forces and contacts from moving a kinematic body. The stored velocities are
    // cleared too, so it starts from rest if it becomes dynamic later. Deactivation is disabled so
    // that it stays awake.
    if (kinematic) {
        Internals::Pending(rb).velocity = glm::vec3(0.0f);
        Internals::Pending(rb).angularVelocity = glm::vec3(0.0f);
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet treats a mass of zero as immovable, so a dynamic body gets at least a tiny one.
        const float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (rigid->getCollisionShape()) {
            rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rigid->setMassProps(mass, inertia);
        // The state must be forced because setActivationState does not leave DISABLE_DEACTIVATION.
        // Checking first avoids waking a sleeping dynamic body.
        if (rigid->getActivationState() == DISABLE_DEACTIVATION) {
            rigid->forceActivationState(ACTIVE_TAG);
        }
    }
    rigid->updateInertiaTensor();
    int bodyFlags = rigid->getFlags();
    // The flag stops addRigidBody from giving the body the world's gravity. setGravity multiplies
    // by the current mass, so it has to come after setMassProps.
    if (rb.useGravity() && !kinematic) {
        rigid->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(ToBt(state.gravity));
    } else {
        rigid->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(btVector3(0, 0, 0));
    }
    rigid->setDamping(DampingFor(rb.drag(), state.fixedStep),
                      DampingFor(rb.angularDrag(), state.fixedStep));
    // Remembered so that SyncBody converts the damping again when the step length changes.
    body.dampingStep = state.fixedStep;
    const std::uint32_t c = rb.constraints();
    // A factor of 0 blocks motion along that axis; freezing only Y gives (1, 0, 1).
    rigid->setLinearFactor(btVector3((c & kFreezePositionX) ? 0.0f : 1.0f,
                                     (c & kFreezePositionY) ? 0.0f : 1.0f,
                                     (c & kFreezePositionZ) ? 0.0f : 1.0f));
    rigid->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.0f : 1.0f,
                                      (c & kFreezeRotationY) ? 0.0f : 1.0f,
                                      (c & kFreezeRotationZ) ? 0.0f : 1.0f));
    body.kinematic = kinematic;
    body.propertiesDirty = false;
}

// The motion a body was given before it joined the world (velocities only on joining).
void ApplyPending(BodyEntry& body, bool joining) {
    PendingMotion& pending = Internals::Pending(*body.rigidbody);
    btRigidBody* rigid = body.rigid();
    if (!body.kinematic) {
        // Velocities go in before the impulses, which they would overwrite otherwise. Once the
        // body is in the world Bullet holds the live velocity, so the stored one is not applied
        // again.
        if (joining) {
            rigid->setLinearVelocity(ToBt(pending.velocity));
            rigid->setAngularVelocity(ToBt(pending.angularVelocity));
        }
        const glm::vec3 zero(0.0f);
        // Skipping the all-zero case matters because activate would otherwise wake the body on
        // every sync.
        if (pending.impulse != zero || pending.force != zero || pending.torqueImpulse != zero ||
            pending.torque != zero) {
            rigid->applyCentralImpulse(ToBt(pending.impulse));
            rigid->applyTorqueImpulse(ToBt(pending.torqueImpulse));
            rigid->applyCentralForce(ToBt(pending.force));
            rigid->applyTorque(ToBt(pending.torque));
            rigid->activate(true);
        }
        // Handled last, so a pending sleep wins over impulses and velocities from the same batch.
        if (pending.sleep) {
            rigid->setLinearVelocity(btVector3(0, 0, 0));
            rigid->setAngularVelocity(btVector3(0, 0, 0));
            rigid->setActivationState(ISLAND_SLEEPING);
        }
    }
    // Cleared for kinematic bodies as well, so forces given to them are dropped rather than saved
    // up.
    pending.impulse = pending.force = pending.torqueImpulse = pending.torque = glm::vec3(0.0f);
    pending.sleep = false;
}

// Updates one body in a fixed order: shape, filter, properties, pose, then joining the world.
// Earlier steps mark the properties dirty for later ones, and a body taken out on the way rejoins
// at the end with its stored velocities.
void SyncBody(WorldState& state, BodyEntry& body) {
    Rigidbody& rb = *body.rigidbody;
    const Transform& t = *rb.transform();
    const glm::vec3 scale = t.lossyScale();
    const int layer = rb.gameObject()->layer();
    // The body is a trigger only if all its colliders are; one solid collider makes it solid, and
    // so does having none.
    bool trigger = !body.colliders.empty();
    for (ColliderEntry* c : body.colliders) {
        trigger = trigger && c->collider->isTrigger();
    }
    // Switching between kinematic and dynamic also rebuilds, because only dynamic bodies force
    // meshes to be convex.
    bool rebuild = body.shapeDirty || rb.isKinematic() != body.kinematic;
    for (ColliderEntry* c : body.colliders) {
        rebuild = rebuild || c->Stale(scale);
    }
    const bool firstTime = !body.body->getCollisionShape();
    if (rebuild || firstTime) {
        state.TakeOut(body);
        auto* compound = new btCompoundShape(true, static_cast<int>(body.colliders.size()));
        const bool forceConvex = !rb.isKinematic();
        for (ColliderEntry* c : body.colliders) {
            const bool ok = state.shapes.Build(*c, scale, forceConvex);
            c->builtScale = scale;
            c->shapeDirty = false;
            if (!ok) {
                continue;
            }
            if (forceConvex && c->collider->shape() == ColliderShape::Mesh &&
                !static_cast<const MeshCollider*>(c->collider)->convex()) {
                Log::Warning(
                    "MeshCollider on '{}' is not convex: its dynamic Rigidbody uses "
                    "the convex hull",
                    rb.gameObject()->name());
            }
            // The child offset is scaled by hand because Bullet's child transform has no scale:
            // centre (0,1,0) at scale (1,2,1) gives (0,2,0).
            compound->addChildShape(btTransform(btQuaternion::getIdentity(),
                                                ToBt(ColliderCenter(*c->collider) * scale)),
                                    c->shape.get());
        }
        // The body is pointed at the new compound before the reset frees the old one.
        body.body->setCollisionShape(compound);
        body.compound.reset(compound);
        body.shapeDirty = false;
        // Inertia is calculated from the shape, so the mass properties have to be set again.
        body.propertiesDirty = true;
    }
    if (layer != body.layer || trigger != body.trigger) {
        state.TakeOut(body);
        body.layer = layer;
        body.trigger = trigger;
        body.propertiesDirty = true;
    }
    if (body.propertiesDirty || body.dampingStep != state.fixedStep) {
        if (rb.isKinematic() != body.kinematic) {
            state.TakeOut(body);
        }
        ApplyProperties(state, body);
    }
    btRigidBody* rigid = body.rigid();
    const std::uint64_t version = t.worldVersion();
    // A move target counts as movement even when the Transform itself is unchanged.
    const bool moved = version != body.transformVersion || body.hasMoveTarget;
    if (moved) {
        btTransform pose = PoseOf(t);
        if (body.hasMoveTarget) {
            pose = btTransform(ToBt(body.moveRotation), ToBt(body.movePosition));
        }
        // A first placement or a moved dynamic body jumps to its pose. A kinematic body keeps its
        // old interpolation pose, from which Bullet derives a velocity: 0.1 units in a 0.02 step
        // is 5 units per second for whatever it pushes.
        const bool teleport = body.transformVersion == ~0ull || !body.kinematic;
        rigid->setWorldTransform(pose);
        // Bullet reads a kinematic body's pose back from the motion state, so an old pose there
        // would undo the move.
        body.motion->setWorldTransform(pose);
        if (teleport) {
            rigid->setInterpolationWorldTransform(pose);
            rigid->activate(true);
        }
        body.transformVersion = version;
    }
    // A body whose compound has no children stays out of the world until a collider gives it a
    // shape.
    if (!body.inWorld && static_cast<btCompoundShape*>(body.compound.get())->getNumChildShapes()) {
        state.world->addRigidBody(rigid, WorldState::LayerGroup(layer),
                                  static_cast<int>(state.layerCollisions[layer]));
        body.inWorld = true;
        ApplyProperties(state, body);  // adding resets gravity
        ApplyPending(body, true);
    } else if (body.inWorld) {
        if (moved) {
            state.world->updateSingleAabb(rigid);
        }
        ApplyPending(body, false);
    }
}

}  // namespace

// Brings both lists up to date, and throws if called while the step is running. Calling it again
// without changes is cheap, since dirty flags and versions guard the expensive work.
void PhysicsWorld::SyncTransforms() {
    state_->RequireUnlocked("syncing transforms");
    for (auto& body : state_->bodies) {
        SyncBody(*state_, *body);
    }
    for (auto& entry : state_->colliders) {
        // Colliders that belong to a body were already handled as children of its compound.
        if (!entry->body) {
            SyncStatic(*state_, *entry);
        }
    }
}

}  // namespace Engine
