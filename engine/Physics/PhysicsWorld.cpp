#include "engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/PhysicsEntries.h"
#include "engine/Physics/Rigidbody.h"

namespace Engine {
namespace PhysicsDetail {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool IsStaticLike(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->isStaticOrKinematicObject();
}

// Pairs are made when the layers collide, at least one side is dynamic and the colliders were
// not told to ignore each other.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const WorldState& s) : state(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const bool layers = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                            (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
        if (!layers || (IsStaticLike(a) && IsStaticLike(b))) {
            return false;
        }
        return !state.PairIgnored(static_cast<const btCollisionObject*>(a->m_clientObject),
                                  static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const WorldState& state;
};

int Group(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

// Wakes the bodies near a removed or changed object so nothing stays resting on thin air.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object->isStaticOrKinematicObject()) {
            object->activate(true);
        }
        return true;
    }
};

}  // namespace

WorldState::WorldState() {
    layerCollisions.fill(Physics::kAllLayers);
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    pairFilter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    world->setGravity(ToBt(gravity));
}

WorldState::~WorldState() {
    for (auto& body : bodies) {
        if (body->inWorld) {
            world->removeRigidBody(body->rigid());
        }
        Internals::Entry(*body->rigidbody) = nullptr;
        Internals::World(*body->rigidbody) = nullptr;
    }
    for (auto& entry : colliders) {
        if (entry->inWorld) {
            world->removeCollisionObject(entry->object.get());
        }
        Internals::Entry(*entry->collider) = nullptr;
        Internals::World(*entry->collider) = nullptr;
    }
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

ColliderEntry* WorldState::ResolveEntry(const btCollisionObject* object, int shapePart,
                                        int index) const {
    if (!object || !object->getUserPointer()) {
        return nullptr;
    }
    auto* base = static_cast<EntryBase*>(object->getUserPointer());
    if (base->kind == EntryBase::Kind::Collider) {
        return static_cast<ColliderEntry*>(base);
    }
    auto* body = static_cast<BodyEntry*>(base);
    // Children of the compound are numbered in the order of body->colliders with a shape.
    std::vector<ColliderEntry*> children;
    for (ColliderEntry* c : body->colliders) {
        if (c->shape) {
            children.push_back(c);
        }
    }
    if (children.empty()) {
        return nullptr;
    }
    if (shapePart < 0 && index >= 0 && index < static_cast<int>(children.size())) {
        return children[index];
    }
    // A triangle of a mesh child (the compound's child number is not reported then).
    for (ColliderEntry* c : children) {
        if (c->concave) {
            return c;
        }
    }
    return children.front();
}

Collider* WorldState::Resolve(const btCollisionObject* object, int shapePart, int index) const {
    ColliderEntry* entry = ResolveEntry(object, shapePart, index);
    return entry ? entry->collider : nullptr;
}

bool WorldState::PairIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignoredPairs.empty()) {
        return false;
    }
    auto collidersOf = [](const btCollisionObject* object, std::vector<std::uint64_t>& ids) {
        auto* base = static_cast<const EntryBase*>(object->getUserPointer());
        if (!base) {
            return;
        }
        if (base->kind == EntryBase::Kind::Collider) {
            ids.push_back(static_cast<const ColliderEntry*>(base)->collider->GetInstanceID());
        } else {
            for (const ColliderEntry* c : static_cast<const BodyEntry*>(base)->colliders) {
                ids.push_back(c->collider->GetInstanceID());
            }
        }
    };
    std::vector<std::uint64_t> idsA, idsB;
    collidersOf(a, idsA);
    collidersOf(b, idsB);
    for (std::uint64_t x : idsA) {
        for (std::uint64_t y : idsB) {
            if (ignoredPairs.contains({std::min(x, y), std::max(x, y)})) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace PhysicsDetail

using namespace PhysicsDetail;

namespace {

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

void RequireUnlocked(const WorldState& state, const char* what) {
    if (state.locked) {
        throw std::logic_error(std::string(what) + " inside the physics step");
    }
}

void WakeAround(WorldState& state, const btCollisionObject* object) {
    if (!object || !object->getCollisionShape()) {
        return;
    }
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    state.broadphase->aabbTest(min - pad, max + pad, wake);
}

void RemoveStaticFromWorld(WorldState& state, ColliderEntry& entry) {
    if (entry.inWorld) {
        WakeAround(state, entry.object.get());
        state.world->removeCollisionObject(entry.object.get());
        entry.inWorld = false;
    }
}

void RemoveBodyFromWorld(WorldState& state, BodyEntry& body) {
    if (body.inWorld) {
        if (!body.kinematic) {
            PendingMotion& pending = Internals::Pending(*body.rigidbody);
            pending.velocity = ToGlm(body.rigid()->getLinearVelocity());
            pending.angularVelocity = ToGlm(body.rigid()->getAngularVelocity());
        }
        WakeAround(state, body.body.get());
        state.world->removeRigidBody(body.rigid());
        body.inWorld = false;
    }
}

Rigidbody* RegisteredBodyOn(const GameObject& object) {
    for (Rigidbody* body : object.GetComponents<Rigidbody>()) {
        if (Internals::Entry(*body)) {
            return body;
        }
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and registration

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<WorldState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* existing = world.GetSystem<PhysicsWorld>()) {
        return *existing;
    }
    return *world.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return world.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    RequireUnlocked(*state_, "adding a collider");
    if (Internals::Entry(collider)) {
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    Internals::Entry(collider) = entry.get();
    Internals::World(collider) = this;
    if (Rigidbody* body = RegisteredBodyOn(*collider.gameObject())) {
        entry->body = Internals::Entry(*body);
        Internals::Entry(*body)->colliders.push_back(entry.get());
        Internals::Entry(*body)->shapeDirty = true;
    }
    state_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    RequireUnlocked(*state_, "removing a collider");
    ColliderEntry* entry = Internals::Entry(collider);
    if (!entry) {
        return;
    }
    if (BodyEntry* body = entry->body) {
        // The compound refers to this collider's shape: take the body out until it is rebuilt.
        RemoveBodyFromWorld(*state_, *body);
        std::erase(body->colliders, entry);
        body->shapeDirty = true;
    }
    RemoveStaticFromWorld(*state_, *entry);
    const std::uint64_t id = collider.GetInstanceID();
    std::erase_if(state_->touching, [id](const auto& item) {
        return item.first.first == id || item.first.second == id;
    });
    std::erase_if(state_->ignoredPairs,
                  [id](const auto& pair) { return pair.first == id || pair.second == id; });
    std::erase_if(state_->colliders, [entry](const auto& e) { return e.get() == entry; });
    Internals::Entry(collider) = nullptr;
    Internals::World(collider) = nullptr;
    state_->shapes.Prune();
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (ColliderEntry* entry = Internals::Entry(collider)) {
        RequireUnlocked(*state_, "changing a collider");
        entry->shapeDirty = true;
        if (entry->body) {
            entry->body->shapeDirty = true;
        }
    }
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    RequireUnlocked(*state_, "adding a rigidbody");
    if (Internals::Entry(rigidbody) || RegisteredBodyOn(*rigidbody.gameObject())) {
        if (!Internals::Entry(rigidbody)) {
            Log::Warning("'{}' has more than one Rigidbody; only the first one is simulated",
                         rigidbody.gameObject()->name());
        }
        return;
    }
    auto body = std::make_unique<BodyEntry>();
    body->rigidbody = &rigidbody;
    Internals::Entry(rigidbody) = body.get();
    Internals::World(rigidbody) = this;
    for (auto& entry : state_->colliders) {
        if (entry->collider->gameObject() == rigidbody.gameObject()) {
            RemoveStaticFromWorld(*state_, *entry);
            entry->object.reset();
            entry->body = body.get();
            entry->shapeDirty = true;
            body->colliders.push_back(entry.get());
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
    body->motion.reset(new btDefaultMotionState());
    info.m_motionState = body->motion.get();
    auto* rigid = new btRigidBody(info);
    rigid->setUserPointer(static_cast<EntryBase*>(body.get()));
    body->body.reset(rigid);
    state_->bodies.push_back(std::move(body));
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    RequireUnlocked(*state_, "removing a rigidbody");
    BodyEntry* body = Internals::Entry(rigidbody);
    if (!body) {
        return;
    }
    // Removing keeps the motion in the component, so a re-enabled body carries on.
    RemoveBodyFromWorld(*state_, *body);
    for (ColliderEntry* entry : body->colliders) {
        entry->body = nullptr;
        entry->shapeDirty = true;
        entry->transformVersion = ~0ull;
    }
    std::erase_if(state_->bodies, [body](const auto& b) { return b.get() == body; });
    Internals::Entry(rigidbody) = nullptr;
    Internals::World(rigidbody) = nullptr;
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody) {
    if (BodyEntry* body = Internals::Entry(rigidbody)) {
        RequireUnlocked(*state_, "changing a rigidbody");
        body->propertiesDirty = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Bringing Bullet up to date with the components

namespace {

glm::vec3 CenterOf(const Collider& collider) {
    switch (collider.shape()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(collider).center();
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(collider).center();
        case ColliderShape::Capsule:
            return static_cast<const CapsuleCollider&>(collider).center();
        case ColliderShape::Mesh:
            break;
    }
    return glm::vec3(0.0f);
}

void SyncStatic(WorldState& state, ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    const Transform& t = *collider.transform();
    const glm::vec3 scale = t.lossyScale();
    const int layer = collider.gameObject()->layer();
    const bool trigger = collider.isTrigger();
    if (entry.Stale(scale)) {
        RemoveStaticFromWorld(state, entry);
        const bool ok = state.shapes.Build(entry, scale, false);
        entry.builtScale = scale;
        entry.shapeDirty = false;
        entry.transformVersion = ~0ull;
        if (!ok) {
            entry.object.reset();
            return;
        }
        if (!entry.object) {
            entry.object.reset(new btCollisionObject());
            entry.object->setUserPointer(static_cast<EntryBase*>(&entry));
        }
        entry.object->setCollisionShape(entry.shape.get());
    }
    if (!entry.object) {
        return;
    }
    if (layer != entry.layer || trigger != entry.trigger) {
        RemoveStaticFromWorld(state, entry);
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
        entry.object->setWorldTransform(
            btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(CenterOf(collider)))));
        entry.transformVersion = version;
    }
    if (!entry.inWorld) {
        state.world->addCollisionObject(entry.object.get(), Group(layer),
                                        static_cast<int>(state.layerCollisions[layer]));
        entry.inWorld = true;
    } else if (moved) {
        state.world->updateSingleAabb(entry.object.get());
    }
}

float DampingFor(float drag, double step) {
    // Bullet scales velocity by (1 - d)^dt; match a division by (1 + drag * dt) per step.
    if (drag <= 0.0f || step <= 0.0) {
        return 0.0f;
    }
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
    if (kinematic) {
        Internals::Pending(rb).velocity = glm::vec3(0.0f);
        Internals::Pending(rb).angularVelocity = glm::vec3(0.0f);
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (rigid->getCollisionShape()) {
            rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rigid->setMassProps(mass, inertia);
        if (rigid->getActivationState() == DISABLE_DEACTIVATION) {
            rigid->forceActivationState(ACTIVE_TAG);
        }
    }
    rigid->updateInertiaTensor();
    int bodyFlags = rigid->getFlags();
    if (rb.useGravity() && !kinematic) {
        rigid->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(ToBt(state.gravity));
    } else {
        rigid->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(btVector3(0, 0, 0));
    }
    rigid->setDamping(DampingFor(rb.drag(), state.fixedStep),
                      DampingFor(rb.angularDrag(), state.fixedStep));
    body.dampingStep = state.fixedStep;
    const std::uint32_t c = rb.constraints();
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
        if (joining) {
            rigid->setLinearVelocity(ToBt(pending.velocity));
            rigid->setAngularVelocity(ToBt(pending.angularVelocity));
        }
        const glm::vec3 zero(0.0f);
        if (pending.impulse != zero || pending.force != zero || pending.torqueImpulse != zero ||
            pending.torque != zero) {
            rigid->applyCentralImpulse(ToBt(pending.impulse));
            rigid->applyTorqueImpulse(ToBt(pending.torqueImpulse));
            rigid->applyCentralForce(ToBt(pending.force));
            rigid->applyTorque(ToBt(pending.torque));
            rigid->activate(true);
        }
        if (pending.sleep) {
            rigid->setLinearVelocity(btVector3(0, 0, 0));
            rigid->setAngularVelocity(btVector3(0, 0, 0));
            rigid->setActivationState(ISLAND_SLEEPING);
        }
    }
    pending.impulse = pending.force = pending.torqueImpulse = pending.torque = glm::vec3(0.0f);
    pending.sleep = false;
}

void SyncBody(WorldState& state, BodyEntry& body) {
    Rigidbody& rb = *body.rigidbody;
    const Transform& t = *rb.transform();
    const glm::vec3 scale = t.lossyScale();
    const int layer = rb.gameObject()->layer();
    bool trigger = !body.colliders.empty();
    for (ColliderEntry* c : body.colliders) {
        trigger = trigger && c->collider->isTrigger();
    }
    bool rebuild = body.shapeDirty || rb.isKinematic() != body.kinematic;
    for (ColliderEntry* c : body.colliders) {
        rebuild = rebuild || c->Stale(scale);
    }
    const bool firstTime = !body.body->getCollisionShape();
    if (rebuild || firstTime) {
        RemoveBodyFromWorld(state, body);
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
            compound->addChildShape(
                btTransform(btQuaternion::getIdentity(), ToBt(CenterOf(*c->collider) * scale)),
                c->shape.get());
        }
        body.body->setCollisionShape(compound);
        body.compound.reset(compound);
        body.shapeDirty = false;
        body.propertiesDirty = true;
    }
    if (layer != body.layer || trigger != body.trigger) {
        RemoveBodyFromWorld(state, body);
        body.layer = layer;
        body.trigger = trigger;
        body.propertiesDirty = true;
    }
    if (body.propertiesDirty || body.dampingStep != state.fixedStep) {
        if (rb.isKinematic() != body.kinematic) {
            RemoveBodyFromWorld(state, body);
        }
        ApplyProperties(state, body);
    }
    btRigidBody* rigid = body.rigid();
    const std::uint64_t version = t.worldVersion();
    const bool moved = version != body.transformVersion || body.hasMoveTarget;
    if (moved) {
        btTransform pose = PoseOf(t);
        if (body.hasMoveTarget) {
            pose = btTransform(ToBt(body.moveRotation), ToBt(body.movePosition));
        }
        const bool teleport = body.transformVersion == ~0ull || !body.kinematic;
        rigid->setWorldTransform(pose);
        body.motion->setWorldTransform(pose);
        if (teleport) {
            rigid->setInterpolationWorldTransform(pose);
            rigid->activate(true);
        }
        body.transformVersion = version;
    }
    if (!body.inWorld && static_cast<btCompoundShape*>(body.compound.get())->getNumChildShapes()) {
        state.world->addRigidBody(rigid, Group(layer),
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

void PhysicsWorld::SyncTransforms() {
    RequireUnlocked(*state_, "syncing transforms");
    for (auto& body : state_->bodies) {
        SyncBody(*state_, *body);
    }
    for (auto& entry : state_->colliders) {
        if (!entry->body) {
            SyncStatic(*state_, *entry);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The step

namespace {

using TouchMap = std::map<std::pair<std::uint64_t, std::uint64_t>, WorldState::Touch>;

void WriteBack(WorldState& state) {
    for (auto& body : state.bodies) {
        if (!body->inWorld) {
            continue;
        }
        Transform& t = *body->rigidbody->transform();
        if (body->kinematic) {
            if (body->hasMoveTarget) {
                body->hasMoveTarget = false;
                t.SetPositionAndRotation(body->movePosition, body->moveRotation);
                body->transformVersion = t.worldVersion();
            }
            continue;
        }
        const btRigidBody* rigid = body->rigid();
        if (!rigid->isActive()) {
            continue;
        }
        const btTransform& pose = rigid->getWorldTransform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        body->transformVersion = t.worldVersion();
    }
}

TouchMap CollectContacts(WorldState& state) {
    TouchMap pairs;
    btDispatcher& dispatcher = *state.dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0.005f) {
                continue;
            }
            Collider* a = state.Resolve(manifold->getBody0(), point.m_partId0, point.m_index0);
            Collider* b = state.Resolve(manifold->getBody1(), point.m_partId1, point.m_index1);
            if (!a || !b || a == b) {
                continue;
            }
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            if (a->GetInstanceID() > b->GetInstanceID()) {
                std::swap(a, b);
                normal = -normal;
            }
            auto [it, added] = pairs.try_emplace({a->GetInstanceID(), b->GetInstanceID()});
            WorldState::Touch& touch = it->second;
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
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Exception in a {} listener: {}", what, e.what());
    }
}

void Dispatch(const WorldState::Touch& touch, bool enter) {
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
    const Collision onA{b, c.point, c.normal, c.impulse};
    const Collision onB{a, c.point, -c.normal, c.impulse};
    Notify("collision", [&] { (enter ? a->collisionEntered : a->collisionExited).Invoke(onA); });
    Notify("collision", [&] { (enter ? b->collisionEntered : b->collisionExited).Invoke(onB); });
}

}  // namespace

void PhysicsWorld::FixedStep(double fixedDeltaTime) {
    WorldState& state = *state_;
    state.fixedStep = fixedDeltaTime;
    SyncTransforms();
    state.locked = true;
    try {
        state.world->stepSimulation(static_cast<btScalar>(fixedDeltaTime), 0,
                                    static_cast<btScalar>(fixedDeltaTime));
    } catch (...) {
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

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0-31, not {} and {}", a, b);
        return;
    }
    auto set = [&](int row, int bit) {
        const LayerMask mask = 1u << static_cast<unsigned>(bit);
        state_->layerCollisions[row] =
            ignore ? state_->layerCollisions[row] & ~mask : state_->layerCollisions[row] | mask;
    };
    set(a, b);
    set(b, a);
    // Filters are fixed when an object joins the world: rejoin everything on those layers.
    for (auto& body : state_->bodies) {
        if (body->layer == a || body->layer == b) {
            RemoveBodyFromWorld(*state_, *body);
            body->layer = -1;
        }
    }
    for (auto& entry : state_->colliders) {
        if (!entry->body && (entry->layer == a || entry->layer == b)) {
            RemoveStaticFromWorld(*state_, *entry);
            entry->layer = -1;
        }
    }
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    RequireUnlocked(*state_, "ignoring a collision");
    ColliderEntry* ea = Internals::Entry(a);
    ColliderEntry* eb = Internals::Entry(b);
    if (!ea || !eb || ea == eb) {
        return;
    }
    const std::uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
    const std::pair<std::uint64_t, std::uint64_t> key{std::min(x, y), std::max(x, y)};
    if (ignore == state_->ignoredPairs.contains(key)) {
        return;
    }
    if (ignore) {
        state_->ignoredPairs.insert(key);
    } else {
        state_->ignoredPairs.erase(key);
    }
    // The filter only runs when pairs are made: rejoin one side so it runs again.
    if (ea->body) {
        RemoveBodyFromWorld(*state_, *ea->body);
    } else {
        RemoveStaticFromWorld(*state_, *ea);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    return (state_->layerCollisions[a] & (1u << static_cast<unsigned>(b))) == 0;
}

glm::vec3 PhysicsWorld::gravity() const {
    return state_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    state_->gravity = gravity;
    state_->world->setGravity(ToBt(gravity));
    for (auto& body : state_->bodies) {
        body->propertiesDirty = true;
        body->rigid()->activate(true);
    }
}

bool PhysicsWorld::queriesHitTriggers() const {
    return state_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    state_->queriesHitTriggers = hit;
}

const std::vector<ContactPair>& PhysicsWorld::contacts() const {
    return state_->contacts;
}

long PhysicsWorld::stepCount() const {
    return state_->steps;
}

int PhysicsWorld::meshTreeCount() const {
    return state_->shapes.treeCount();
}

Bounds PhysicsWorld::ColliderBounds(const Collider& collider) const {
    const ColliderEntry* entry = Internals::Entry(collider);
    if (!entry || !entry->shape) {
        return Bounds{};
    }
    btTransform pose;
    if (entry->body) {
        const BodyEntry& body = *entry->body;
        pose =
            body.body->getWorldTransform() *
            btTransform(btQuaternion::getIdentity(), ToBt(CenterOf(collider) * entry->builtScale));
    } else if (entry->object) {
        pose = entry->object->getWorldTransform();
    } else {
        return Bounds{};
    }
    btVector3 min, max;
    entry->shape->getAabb(pose, min, max);
    return Bounds::FromMinMax(ToGlm(min), ToGlm(max));
}

}  // namespace Engine
