/*
 * Owns the Bullet world and ties it to the Collider and Rigidbody components. Each registered
 * component gets an entry that points back to it, and each Bullet object points to its entry, so
 * hits can be traced to components. Changes here mostly set dirty flags or take an object out of
 * the world, and it rejoins at the next sync. An object must leave the Bullet world before its
 * entry or shape is destroyed. Most changes to the set of objects are refused while the step runs.
 */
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

constexpr int kContactPoolSize = 512;

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

// Kinematic objects count as static here, because neither kind is moved by contacts.
bool IsStaticLike(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->isStaticOrKinematicObject();
}

// Pairs are made when the layers collide, at least one side is dynamic and the colliders were
// not told to ignore each other.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const WorldState& s) : state(s) {}
    // Once a filter callback is set, Bullet skips its own group and mask test, so that test is
    // repeated here. Both sides must accept each other.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const bool layers = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                            (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
        if (!layers || (IsStaticLike(a) && IsStaticLike(b))) {
            return false;
        }
        // Left until last because it gathers the collider ids of both objects, while the tests
        // above are a few bit operations.
        return !state.PairIgnored(static_cast<const btCollisionObject*>(a->m_clientObject),
                                  static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const WorldState& state;
};

// Wakes the bodies near a removed or changed object so nothing stays resting on thin air.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object->isStaticOrKinematicObject()) {
            // The forced form is needed to wake a body whatever activation state it is in.
            object->activate(true);
        }
        return true;
    }
};

}  // namespace

WorldState::WorldState() {
    // At first every layer collides with every other; IgnoreLayerCollision clears single bits.
    layerCollisions.fill(Physics::kAllLayers);
    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms (4.4 MiB,
    // written through at once); a scene touches a few hundred, and past the pool Bullet
    // allocates on the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    // Bullet keeps plain pointers to these parts, so they are created before whatever uses them
    // and released in the reverse order in the destructor.
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    // The filter holds a reference to this object and reads ignoredPairs live, so later changes
    // need no new filter.
    pairFilter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    world->setGravity(ToBt(gravity));
}

// Objects leave the Bullet world first, then the entries are freed, then the world, and last the
// parts it points to. The components may outlive this state, so their entry and world pointers are
// cleared to keep them from reaching freed memory.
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
    // Bodies go before colliders because a body's compound refers to shapes owned by the collider
    // entries.
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

// Finds the entry behind a Bullet object. A static collider's object leads straight to its entry,
// while a body's object needs the shape numbers to tell which of its colliders was meant. Null
// when the object has no entry, or when no collider of the body has a shape.
ColliderEntry* WorldState::ResolveEntry(const btCollisionObject* object, int shapePart,
                                        int index) const {
    if (!object || !object->getUserPointer()) {
        return nullptr;
    }
    // The user pointer is untyped, so it must be read back as the same EntryBase type it was
    // stored as; `kind` then tells which entry it is.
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
    // Without a shape part, the index is the child number in the compound. With a box, a collider
    // without a shape and a sphere, index 1 is the sphere.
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

// Guards changes that would pull objects from under a running step. The caller's text starts the
// message, as in "adding a collider inside the physics step".
void WorldState::RequireUnlocked(const char* what) const {
    if (locked) {
        throw std::logic_error(std::string(what) + " inside the physics step");
    }
}

// Wakes the dynamic bodies whose bounds come near the object's. Bullet does not wake a sleeping
// body when its support goes away, so it would hang in the air.
void WorldState::WakeAround(const btCollisionObject* object) {
    if (!object || !object->getCollisionShape()) {
        return;
    }
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    // The margin also catches bodies that rest with a small gap instead of truly overlapping.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    broadphase->aabbTest(min - pad, max + pad, wake);
}

// Does nothing for an object that is already out, so callers need not check. The Bullet object
// itself is kept for rejoining.
void WorldState::TakeOut(ColliderEntry& entry) {
    if (entry.inWorld) {
        WakeAround(entry.object.get());
        world->removeCollisionObject(entry.object.get());
        entry.inWorld = false;
    }
}

void WorldState::TakeOut(BodyEntry& body) {
    if (body.inWorld) {
        // The velocities are read while the Bullet body still holds them and kept in the
        // component. A kinematic body's pending motion is left as it is.
        if (!body.kinematic) {
            PendingMotion& pending = Internals::Pending(*body.rigidbody);
            pending.velocity = ToGlm(body.rigid()->getLinearVelocity());
            pending.angularVelocity = ToGlm(body.rigid()->getAngularVelocity());
        }
        WakeAround(body.body.get());
        world->removeRigidBody(body.rigid());
        body.inWorld = false;
    }
}

int WorldState::LayerGroup(int layer) {
    // Shifting an unsigned 1 matters for layer 31, whose bit is the sign bit of an int.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

bool WorldState::PairIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    // The filter runs for every candidate pair, and usually nothing is ignored, so this avoids
    // building the id lists.
    if (ignoredPairs.empty()) {
        return false;
    }
    auto collidersOf = [](const btCollisionObject* object, std::vector<std::uint64_t>& ids) {
        auto* base = static_cast<const EntryBase*>(object->getUserPointer());
        if (!base) {
            return;
        }
        // A static collider gives one id, a body the ids of all its colliders.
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
            // Keys are stored lower id first, so 9 and 4 are looked up as {4, 9} whichever object
            // came first. A single match is enough to reject the pair of objects.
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

// The Rigidbody on this object that has an entry, if there is one. Components that were never
// registered, or were removed since, are passed over.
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

// Gets the physics system of a World and adds it on first use. Find below is the lookup that adds
// nothing.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* existing = world.GetSystem<PhysicsWorld>()) {
        return *existing;
    }
    return *world.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return world.GetSystem<PhysicsWorld>();
}

// Registers a collider and attaches it to the body on the same GameObject, if one is registered;
// otherwise it is static. No Bullet object is made here, and registering twice has no effect.
void PhysicsWorld::AddCollider(Collider& collider) {
    state_->RequireUnlocked("adding a collider");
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
        // The compound has to be rebuilt to include the new child.
        Internals::Entry(*body)->shapeDirty = true;
    }
    // Comes after the body link is set, since early tree building is meant for static mesh
    // colliders.
    state_->shapes.Prepare(*entry);
    // Moving the unique_ptr does not move the entry, so the raw pointers stored above stay valid.
    state_->colliders.push_back(std::move(entry));
}

// Unregisters a collider and clears what refers to it. The entry owns the shape, so both the
// body's compound and the collider's own object must be out of the world before the entry is
// erased.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    state_->RequireUnlocked("removing a collider");
    ColliderEntry* entry = Internals::Entry(collider);
    if (!entry) {
        return;
    }
    if (BodyEntry* body = entry->body) {
        // The compound refers to this collider's shape: take the body out until it is rebuilt.
        state_->TakeOut(*body);
        std::erase(body->colliders, entry);
        body->shapeDirty = true;
    }
    state_->TakeOut(*entry);
    const std::uint64_t id = collider.GetInstanceID();
    // Both records are keyed by instance id pairs, so each side of the key has to be checked.
    std::erase_if(state_->touching, [id](const auto& item) {
        return item.first.first == id || item.first.second == id;
    });
    std::erase_if(state_->ignoredPairs,
                  [id](const auto& pair) { return pair.first == id || pair.second == id; });
    std::erase_if(state_->colliders, [entry](const auto& e) { return e.get() == entry; });
    Internals::Entry(collider) = nullptr;
    Internals::World(collider) = nullptr;
    // Runs after the entry is gone, because the entry shares ownership of its mesh's tree and
    // would make it look used.
    state_->shapes.Prune();
}

// Marks the shape for rebuilding, along with the compound that contains it. A collider that is not
// registered is ignored, even during the step.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (ColliderEntry* entry = Internals::Entry(collider)) {
        state_->RequireUnlocked("changing a collider");
        entry->shapeDirty = true;
        if (entry->body) {
            entry->body->shapeDirty = true;
        }
        state_->shapes.Prepare(*entry);
    }
}

// Creates the Bullet body for a Rigidbody and takes over the colliders already registered on its
// GameObject. Colliders registered later join through AddCollider, so either order works.
void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    state_->RequireUnlocked("adding a rigidbody");
    if (Internals::Entry(rigidbody) || RegisteredBodyOn(*rigidbody.gameObject())) {
        // Registering the same component again is silent; only a second Rigidbody on the object
        // gets the warning.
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
            // A collider within a body has no object of its own. The static one must leave the
            // world before it is deleted, or Bullet would keep a dangling pointer.
            state_->TakeOut(*entry);
            entry->object.reset();
            entry->body = body.get();
            entry->shapeDirty = true;
            // Follows registration order, and ResolveEntry counts the compound's children by this
            // list.
            body->colliders.push_back(entry.get());
        }
    }
    // Mass 1 and no shape are only a start: a new entry has its shape and property flags set to
    // dirty.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
    body->motion.reset(new btDefaultMotionState());
    // Bullet does not take ownership of the motion state; the entry keeps it alive.
    info.m_motionState = body->motion.get();
    auto* rigid = new btRigidBody(info);
    // Stored as EntryBase because ResolveEntry and PairIgnored read the untyped pointer back as
    // that type.
    rigid->setUserPointer(static_cast<EntryBase*>(body.get()));
    body->body.reset(rigid);
    state_->bodies.push_back(std::move(body));
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    state_->RequireUnlocked("removing a rigidbody");
    BodyEntry* body = Internals::Entry(rigidbody);
    if (!body) {
        return;
    }
    // Removing keeps the motion in the component, so a re-enabled body carries on.
    state_->TakeOut(*body);
    // The colliders stay registered and become static again. Resetting the transform version to
    // the value of a new entry makes their last known pose count as out of date.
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
        state_->RequireUnlocked("changing a rigidbody");
        body->propertiesDirty = true;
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
        // A set bit means the layers collide. Ignoring layers 2 and 5 clears bit 5 of row 2, and
        // the second call clears bit 2 of row 5, which keeps the table symmetric.
        state_->layerCollisions[row] =
            ignore ? state_->layerCollisions[row] & ~mask : state_->layerCollisions[row] | mask;
    };
    set(a, b);
    set(b, a);
    // Filters are fixed when an object joins the world: rejoin everything on those layers.
    for (auto& body : state_->bodies) {
        if (body->layer == a || body->layer == b) {
            state_->TakeOut(*body);
            // No real layer is -1, so the stored layer no longer matches the object's.
            body->layer = -1;
        }
    }
    for (auto& entry : state_->colliders) {
        // Colliders of a body are skipped, since the body's object is the one in the world.
        if (!entry->body && (entry->layer == a || entry->layer == b)) {
            state_->TakeOut(*entry);
            entry->layer = -1;
        }
    }
}

// Turns collisions between two colliders off or on. Both must be registered and different,
// otherwise nothing is remembered. RemoveCollider drops the pair, so it does not survive
// registering a collider again.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    state_->RequireUnlocked("ignoring a collision");
    ColliderEntry* ea = Internals::Entry(a);
    ColliderEntry* eb = Internals::Entry(b);
    if (!ea || !eb || ea == eb) {
        return;
    }
    const std::uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
    const std::pair<std::uint64_t, std::uint64_t> key{std::min(x, y), std::max(x, y)};
    // Already in the wanted state: leaving early avoids taking an object out and waking its
    // neighbours for nothing.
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
        state_->TakeOut(*ea->body);
    } else {
        state_->TakeOut(*ea);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    // Reads one row only, which is enough because both rows are changed together. Layers out of
    // range count as not ignored.
    return (state_->layerCollisions[a] & (1u << static_cast<unsigned>(b))) == 0;
}

glm::vec3 PhysicsWorld::gravity() const {
    return state_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    state_->gravity = gravity;
    state_->world->setGravity(ToBt(gravity));
    // A sleeping body would not notice the new gravity, so each one is woken and its properties
    // are applied again.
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

void PhysicsWorld::PrepareMeshTree(const std::shared_ptr<Mesh>& mesh) {
    state_->shapes.PrepareMesh(mesh);
}

int PhysicsWorld::meshTreeCount() const {
    return state_->shapes.treeCount();
}

long PhysicsWorld::meshTreeBuilds() const {
    return state_->shapes.treeBuilds();
}

// World-space box around a collider as it was last placed in Bullet; it does not sync first. A
// collider without an entry, a shape or a Bullet object gives default Bounds.
Bounds PhysicsWorld::ColliderBounds(const Collider& collider) const {
    const ColliderEntry* entry = Internals::Entry(collider);
    if (!entry || !entry->shape) {
        return Bounds{};
    }
    btTransform pose;
    if (entry->body) {
        const BodyEntry& body = *entry->body;
        // The body's pose lacks the collider's centre offset, so it is added here. It uses the
        // scale the shape was built with, to match that shape: centre (0, 1, 0) at scale 2 is an
        // offset of (0, 2, 0).
        pose = body.body->getWorldTransform() *
               btTransform(btQuaternion::getIdentity(),
                           ToBt(ColliderCenter(collider) * entry->builtScale));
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
