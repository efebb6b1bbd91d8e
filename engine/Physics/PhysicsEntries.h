#pragma once

// Internal to engine/Physics: what the physics world keeps per collider and per body. The Bullet
// types are only forward-declared here; the .cpp files that use them include Bullet.

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Ref.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btMotionState;
struct btOverlapFilterCallback;
class btRigidBody;

namespace Engine {

class Mesh;
class PhysicsWorld;

namespace PhysicsDetail {

// Deletes Bullet objects from a translation unit where their types are complete.
struct BulletDeleter {
    void operator()(btCollisionShape* shape) const;
    void operator()(btCollisionObject* object) const;
    void operator()(btMotionState* state) const;
};
template <class T>
using BulletPtr = std::unique_ptr<T, BulletDeleter>;

// The triangle tree of one mesh, shared by every collider that uses the mesh.
struct MeshShapeData;
struct MeshShapeDataDeleter {
    void operator()(MeshShapeData* data) const;
};

// The user pointer of every Bullet collision object is one of these.
struct EntryBase {
    enum class Kind { Collider, Body };
    explicit EntryBase(Kind k) : kind(k) {}
    Kind kind;
};

struct BodyEntry;

struct ColliderEntry : EntryBase {
    ColliderEntry() : EntryBase(Kind::Collider) {}
    Collider* collider = nullptr;
    BulletPtr<btCollisionShape> shape;    // this collider's own shape (scaled)
    std::shared_ptr<MeshShapeData> mesh;  // for mesh colliders
    BulletPtr<btCollisionObject> object;  // when static (no body)
    BodyEntry* body = nullptr;            // when part of a body
    bool concave = false;                 // a triangle tree rather than a convex shape
    bool shapeDirty = true;
    std::uint64_t meshVersion = 0;  // the mesh's geometry version the shape was built from

    // The shape no longer matches the collider's settings, its mesh or the scale.
    bool Stale(const glm::vec3& scale) const;
    glm::vec3 builtScale{0.0f};
    std::uint64_t transformVersion = ~0ull;
    int layer = -1;
    bool trigger = false;
    bool inWorld = false;
};

struct BodyEntry : EntryBase {
    BodyEntry() : EntryBase(Kind::Body) {}
    Rigidbody* rigidbody = nullptr;
    BulletPtr<btCollisionShape> compound;  // a btCompoundShape of the colliders
    BulletPtr<btMotionState> motion;
    BulletPtr<btCollisionObject> body;  // a btRigidBody
    std::vector<ColliderEntry*> colliders;
    bool shapeDirty = true;
    bool propertiesDirty = true;
    bool kinematic = false;
    std::uint64_t transformVersion = ~0ull;  // the transform's version after our last write
    int layer = -1;
    bool trigger = false;
    bool inWorld = false;
    double dampingStep = 0.0;  // fixed step the damping was converted for
    // Kinematic targets: the pose to reach during the next step.
    bool hasMoveTarget = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};

    btRigidBody* rigid() const;
};

// Builds shapes and keeps the shared triangle trees (ColliderShapes.cpp). A mesh's tree is built
// in the mesh's own space once per geometry version and shared by every collider of the mesh
// whatever its scale (each collider scales it); a tree no collider uses is kept while its mesh
// lives, the most recently used first, up to `kUnusedTreeBudget` bytes (the props and about two
// items), so the props and items of a scene that is loaded again find their trees.
class ShapeFactory {
public:
    static constexpr std::size_t kUnusedTreeBudget = 8u << 20;

    ShapeFactory();
    ~ShapeFactory();
    // Rebuilds `entry.shape` (and `entry.mesh`) for the collider at world scale `scale`; false
    // when the collider cannot have a shape (a mesh collider without triangles).
    bool Build(ColliderEntry& entry, const glm::vec3& scale, bool forceConvex);
    // Starts building the tree of a static mesh collider's mesh on a worker thread, when it is
    // big enough to be worth it and not built or being built yet, so that the first step or
    // query that needs it finds it ready (or waits for the rest of the build only).
    void Prepare(const ColliderEntry& entry);
    // The same for a mesh that non-convex colliders are about to use, before they exist.
    void PrepareMesh(const std::shared_ptr<Mesh>& mesh);
    // Trees kept (in use or not).
    int treeCount() const;
    // Triangle trees built so far (every build, also rebuilds of a mesh already seen).
    long treeBuilds() const { return treeBuilds_; }
    // Drops the trees of meshes that are gone, then the least recently used unused trees beyond
    // the budget.
    void Prune();

private:
    struct Cached {
        std::weak_ptr<const Mesh> owner;
        std::shared_ptr<MeshShapeData> data;
        std::uint64_t version = 0;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;
        std::future<void> building;  // the worker's build of `data`, until it is waited for
    };
    static constexpr std::size_t kWorkerTriangles = 4000;
    // Copies the mesh's geometry into a new entry (main thread); the tree is built by BuildTree.
    Cached& Snapshot(const std::shared_ptr<Mesh>& mesh);
    static void BuildTree(MeshShapeData& data);
    std::shared_ptr<MeshShapeData> TreeFor(const std::shared_ptr<Mesh>& mesh);
    std::map<const Mesh*, Cached> cache_;
    long treeBuilds_ = 0;
    std::uint64_t useClock_ = 0;
    // Two long-lived threads, made on first use: a thread per build would leave each tree in a
    // heap arena of its own, which the process keeps. Destroyed before the cache.
    struct Workers;
    std::unique_ptr<Workers> workers_;
};

// The centre offset of box, sphere and capsule colliders (local units); zero for meshes.
glm::vec3 ColliderCenter(const Collider& collider);

// A triangle of a mesh collider in world space, for hit details.
bool MeshTriangleWorld(const ColliderEntry& entry, int triangleIndex, glm::vec3 out[3]);

struct WorldState {
    WorldState();
    ~WorldState();

    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    ShapeFactory shapes;
    std::array<LayerMask, 32> layerCollisions;  // bit b of [a]: layers a and b collide
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    // Collider pairs that never collide (instance ids, lower first), and the pair filter.
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    bool locked = false;  // inside the step
    long steps = 0;
    double fixedStep = 0.02;
    std::vector<ContactPair> contacts;
    // The pairs touching after the last step, by collider instance ids (lower first).
    struct Touch {
        Ref<Collider> a, b;
        ContactPair contact;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, Touch> touching;

    // Whether the pair filter lets these two Bullet objects collide (their own colliders).
    bool PairIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider a Bullet hit refers to (a compound's child by index, or its mesh child).
    Collider* Resolve(const btCollisionObject* object, int shapePart, int index) const;
    ColliderEntry* ResolveEntry(const btCollisionObject* object, int shapePart, int index) const;

    // Changing the world from inside the step is a bug: throws std::logic_error naming `what`.
    void RequireUnlocked(const char* what) const;
    // Takes an object out of the Bullet world (waking what rested on it); it rejoins at the next
    // sync. A body's velocities are kept in its component.
    void TakeOut(ColliderEntry& entry);
    void TakeOut(BodyEntry& body);
    void WakeAround(const btCollisionObject* object);
    // The collision filter group of a layer.
    static int LayerGroup(int layer);
};

// The physics world's way into the components' registration fields.
struct Internals {
    static ColliderEntry*& Entry(Collider& c) { return c.entry_; }
    static ColliderEntry* Entry(const Collider& c) { return c.entry_; }
    static PhysicsWorld*& World(Collider& c) { return c.world_; }
    static BodyEntry*& Entry(Rigidbody& r) { return r.entry_; }
    static PhysicsWorld*& World(Rigidbody& r) { return r.world_; }
    static PendingMotion& Pending(Rigidbody& r) { return r.pending_; }
};

}  // namespace PhysicsDetail
}  // namespace Engine
