// The fixed step: simulate, write poses back, collect contacts and raise their events.

#include <algorithm>
#include <map>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/PhysicsEntries.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
// glm's constructor takes w first while Bullet's takes it last; swapping the order would still
// compile.
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

using TouchMap = std::map<std::pair<std::uint64_t, std::uint64_t>, WorldState::Touch>;

// Copies poses from Bullet to the Transforms after a step. Storing the version after the write
// keeps the next sync from taking it for an outside move, which would teleport and wake the body.
void WriteBack(WorldState& state) {
    for (auto& body : state.bodies) {
        if (!body->inWorld) {
            continue;
        }
        Transform& t = *body->rigidbody->transform();
        if (body->kinematic) {
            // A move target lasts for one step. The Transform receives the exact target rather
            // than a pose read back from Bullet.
            if (body->hasMoveTarget) {
                body->hasMoveTarget = false;
                t.SetPositionAndRotation(body->movePosition, body->moveRotation);
                body->transformVersion = t.worldVersion();
            }
            continue;
        }
        const btRigidBody* rigid = body->rigid();
        // A sleeping body has not moved, so its Transform and version are left alone.
        if (!rigid->isActive()) {
            continue;
        }
        const btTransform& pose = rigid->getWorldTransform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        body->transformVersion = t.worldVersion();
    }
}

// Merges Bullet's contact points into one Touch per collider pair. Points are resolved one by one
// because a manifold between compounds can hold contacts of different child colliders.
TouchMap CollectContacts(WorldState& state) {
    TouchMap pairs;
    btDispatcher& dispatcher = *state.dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Manifolds also keep points that are slightly apart. A gap of 0.004 still counts as
            // touching, 0.01 does not, and overlap is negative.
            if (point.getDistance() > 0.005f) {
                continue;
            }
            Collider* a = state.Resolve(manifold->getBody0(), point.m_partId0, point.m_index0);
            Collider* b = state.Resolve(manifold->getBody1(), point.m_partId1, point.m_index1);
            if (!a || !b || a == b) {
                continue;
            }
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            // Ordering by id gives a pair the same key in every step, whichever side Bullet puts
            // first. Ids 9 and 4 become (4, 9), and the normal flips so that it still points from
            // b towards a.
            if (a->GetInstanceID() > b->GetInstanceID()) {
                std::swap(a, b);
                normal = -normal;
            }
            auto [it, added] = pairs.try_emplace({a->GetInstanceID(), b->GetInstanceID()});
            WorldState::Touch& touch = it->second;
            // The first point supplies position and normal; later points only add impulse, so
            // impulses 2 and 3 give 5.
            if (added) {
                touch.a = a;
                touch.b = b;
                touch.contact = ContactPair{a,      b,    ToGlm(point.getPositionWorldOnB()),
                                            normal, 0.0f, a->isTrigger() || b->isTrigger()};
            }
            touch.contact.impulse += point.getAppliedImpulse();
        }
    }
    return pairs;
}

template <class Fn>
void Notify(const char* what, Fn&& fn) {
    // A throwing listener is logged and the remaining notifications still run. Exceptions not
    // derived from std::exception pass through.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Exception in a {} listener: {}", what, e.what());
    }
}

void Dispatch(const WorldState::Touch& touch, bool enter) {
    // An earlier listener may have removed a collider, so the refs are read again here and a null
    // one drops the event.
    Collider* a = touch.a.Get();
    Collider* b = touch.b.Get();
    if (!a || !b) {
        return;
    }
    const ContactPair& c = touch.contact;
    if (c.trigger) {
        Notify("trigger", [&] { (enter ? a->triggerEntered : a->triggerExited).Invoke(*b); });
        Notify("trigger", [&] { (enter ? b->triggerEntered : b->triggerExited).Invoke(*a); });
        return;
    }
    // The normal is negated for b, so on either side it points towards the receiver.
    const Collision onA{b, c.point, c.normal, c.impulse};
    const Collision onB{a, c.point, -c.normal, c.impulse};
    Notify("collision", [&] { (enter ? a->collisionEntered : a->collisionExited).Invoke(onA); });
    Notify("collision", [&] { (enter ? b->collisionEntered : b->collisionExited).Invoke(onB); });
}

}  // namespace

void PhysicsWorld::FixedStep(double fixedDeltaTime) {
    WorldState& state = *state_;
    // Set before syncing, because the damping conversion there depends on the step length.
    state.fixedStep = fixedDeltaTime;
    SyncTransforms();
    state.locked = true;
    try {
        // Zero substeps makes Bullet advance once by exactly the given time, without accumulating
        // or interpolating.
        state.world->stepSimulation(static_cast<btScalar>(fixedDeltaTime), 0,
                                    static_cast<btScalar>(fixedDeltaTime));
    } catch (...) {
        // Without this, an exception would leave the world locked and later syncs would throw.
        state.locked = false;
        throw;
    }
    state.locked = false;
    ++state.steps;
    WriteBack(state);

    TouchMap pairs = CollectContacts(state);
    state.contacts.clear();
    std::vector<WorldState::Touch> entered, exited;
    for (const auto& [key, touch] : pairs) {
        state.contacts.push_back(touch.contact);
        // If (1,2) and (1,3) touched before and (1,3) and (2,3) touch now, (2,3) enters, (1,2)
        // exits and (1,3) raises nothing. Exit events carry the previous step's contact data.
        if (!state.touching.contains(key)) {
            entered.push_back(touch);
        }
    }
    for (const auto& [key, touch] : state.touching) {
        if (!pairs.contains(key)) {
            exited.push_back(touch);
        }
    }
    state.touching = std::move(pairs);
    // Listeners run last: they may change colliders and bodies.
    for (const auto& touch : entered) {
        Dispatch(touch, true);
    }
    for (const auto& touch : exited) {
        Dispatch(touch, false);
    }
}

}  // namespace Engine
