/*
 * Turns colliders into Bullet collision shapes and shares the costly part, a mesh's triangle tree,
 * between the colliders using that mesh. Geometry is first copied into a MeshShapeData by
 * Snapshot, then BuildTree makes the tree, either on a worker thread (PrepareMesh) or on the
 * calling thread when TreeFor finds nothing usable. Build takes the finished data from TreeFor and
 * wraps it with the collider's own scale, while boxes, spheres and capsules are made directly. The
 * cache is touched by the calling thread alone; a worker sees just the data handed to it, and
 * TreeFor waits for that job before giving the data out. Prune later drops trees that no collider
 * holds.
 */
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/PhysicsEntries.h"
#include "engine/Render/Mesh.h"

namespace Engine::PhysicsDetail {

// The Bullet objects point into these vectors instead of copying them, so vertices and indices
// must not change once the tree is built. Members are destroyed in reverse order: the tree goes
// before the triangle array it reads, and that before the vectors.
struct MeshShapeData {
    std::vector<btVector3> vertices;  // mesh space
    std::vector<int> indices;         // three per triangle, over all sub-meshes in order
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    std::vector<btVector3> hull;  // convex hull points, made on first use
    bool hasTriangles = false;

    // Computes the hull on the first call and returns the stored points afterwards; without
    // vertices it stays empty. It writes to the shared data without a lock, so call it after the
    // worker build has been waited for, as Build does through TreeFor.
    const std::vector<btVector3>& Hull() {
        if (hull.empty() && !vertices.empty()) {
            btConvexHullShape shape(&vertices[0].x(), static_cast<int>(vertices.size()),
                                    sizeof(btVector3));
            // Reduces the shape's points to the corners of the hull, so each convex collider made
            // from them tests fewer points.
            shape.optimizeConvexHull();
            hull.assign(shape.getUnscaledPoints(),
                        shape.getUnscaledPoints() + shape.getNumPoints());
        }
        return hull;
    }
};

// Deleted here because MeshShapeData is a complete type only in this source; holders elsewhere
// need just its name.
void MeshShapeDataDeleter::operator()(MeshShapeData* data) const {
    delete data;
}

void BulletDeleter::operator()(btCollisionShape* shape) const {
    delete shape;
}
void BulletDeleter::operator()(btCollisionObject* object) const {
    delete object;
}
void BulletDeleter::operator()(btMotionState* state) const {
    delete state;
}

// An unchecked downcast: valid only when the body really is a btRigidBody. A null body gives null.
btRigidBody* BodyEntry::rigid() const {
    return static_cast<btRigidBody*>(body.get());
}

// A small thread pool with one first-in, first-out queue. The mutex guards the queue and the stop
// flag, and jobs run outside it.
struct ShapeFactory::Workers {
    static constexpr int kThreads = 2;

    Workers() {
        // Threads start in the constructor body, when every member is already built, since Run
        // uses the mutex, queue and stop flag at once.
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([this] { Run(); });
        }
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so a worker that has just tested the wait condition cannot go
            // to sleep and miss the wake-up.
            stop = true;
            jobs.clear();  // their futures report a broken promise; no one waits for them now
        }
        wake.notify_all();
        // A job already running is finished first; join waits for it.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    std::future<void> Post(std::function<void()> work) {
        std::packaged_task<void()> job(std::move(work));
        // The future must be taken before the job is moved into the queue.
        std::future<void> done = job.get_future();
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
        return done;
    }
    void Run() {
        for (;;) {
            std::packaged_task<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                // Tested before the queue, so shutting down does not start further jobs.
                if (stop) {
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Run without the lock, so the other worker can take a job and Post does not block
            // meanwhile. An exception ends up in the job's future, not in this thread.
            job();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::packaged_task<void()>> jobs;
    bool stop = false;
    std::vector<std::thread> threads;
};

ShapeFactory::ShapeFactory() = default;
ShapeFactory::~ShapeFactory() {
    // Joins the workers before any member of the factory is destroyed.
    workers_.reset();
}

// Replaces the cache entry of this mesh with a fresh copy of its geometry, but builds no tree: the
// caller must follow with BuildTree, here or on a worker. The copy lets the mesh be edited while a
// worker reads.
ShapeFactory::Cached& ShapeFactory::Snapshot(const std::shared_ptr<Mesh>& mesh) {
    Cached& cached = cache_[mesh.get()];
    if (cached.building.valid()) {
        cached.building.wait();  // an older geometry's build still holds the old data
    }
    cached.building = {};
    // A new object rather than a refilled one: colliders built from the old geometry may still
    // hold the old data, and their shapes point into it.
    auto data = std::shared_ptr<MeshShapeData>(new MeshShapeData, MeshShapeDataDeleter{});
    if (mesh->cpuCopyReleased()) {
        Log::Error(
            "Mesh collider on '{}', whose CPU copy was freed after drawing: it has no "
            "triangles (keep the mesh readable)",
            mesh->name);
    }
    const auto& positions = mesh->vertices();
    data->vertices.reserve(positions.size());
    for (const glm::vec3& p : positions) {
        data->vertices.emplace_back(p.x, p.y, p.z);
    }
    const int vertexCount = static_cast<int>(positions.size());
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        const auto& indices = mesh->GetTriangles(sub);
        // A trailing incomplete triangle is dropped: 7 indices give 2 triangles.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = static_cast<int>(indices[i]);
            const int b = static_cast<int>(indices[i + 1]);
            const int c = static_cast<int>(indices[i + 2]);
            const bool valid = a < vertexCount && b < vertexCount && c < vertexCount;
            // An invalid triangle stays as a degenerate one so triangle numbers keep matching.
            data->indices.insert(data->indices.end(),
                                 {valid ? a : 0, valid ? b : 0, valid ? c : 0});
            data->hasTriangles = data->hasTriangles || valid;
        }
    }
    if (data->hasTriangles) {
        // Counted here and not in BuildTree, which may run on a worker.
        ++treeBuilds_;
    }
    cached.owner = mesh;
    cached.data = data;
    cached.version = mesh->geometryVersion();
    cached.lastUse = ++useClock_;
    // The copies of the positions and indices, and the quantized tree (about two 16-byte nodes
    // per triangle).
    cached.bytes = data->vertices.size() * sizeof(btVector3) + data->indices.size() * sizeof(int) +
                   data->indices.size() / 3 * 32;
    return cached;
}

// Works on nothing but the data passed in, which is what allows it to run on a worker. With no
// valid triangle the tree stays null, so callers must test hasTriangles before using it.
void ShapeFactory::BuildTree(MeshShapeData& data) {
    if (!data.hasTriangles) {
        return;
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(data.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(data.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(&data.vertices[0].x());
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data.triangles = std::make_unique<btTriangleIndexVertexArray>();
    data.triangles->addIndexedMesh(part, PHY_INTEGER);
    // The box of the vertices, in one pass: without it the shape finds its box with six passes
    // over every triangle.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    for (const btVector3& v : data.vertices) {
        lo.setMin(v);
        hi.setMax(v);
    }
    // Must come before the shape is made, because its constructor reads this box.
    data.triangles->setPremadeAabb(lo, hi);
    // The two flags ask for quantized nodes and for the tree to be built right away.
    data.tree = std::make_unique<btBvhTriangleMeshShape>(data.triangles.get(), true, true);
}

void ShapeFactory::Prepare(const ColliderEntry& entry) {
    if (entry.body || entry.collider->shape() != ColliderShape::Mesh) {
        return;  // a body's mesh collider is usually convex: its hull needs no tree
    }
    const auto& collider = static_cast<const MeshCollider&>(*entry.collider);
    if (!collider.convex()) {
        PrepareMesh(collider.sharedMesh());
    }
}

// Starts a build ahead of need. Meshes below kWorkerTriangles are left for TreeFor to build on the
// spot.
void ShapeFactory::PrepareMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->triangleCount() < kWorkerTriangles) {
        return;
    }
    // An entry that is still building also matches, so no second job is posted. The owner is
    // compared as well as the address, since a new mesh can be allocated where a destroyed one
    // was.
    if (auto found = cache_.find(mesh.get()); found != cache_.end() && found->second.data &&
                                              found->second.version == mesh->geometryVersion() &&
                                              found->second.owner.lock() == mesh) {
        return;
    }
    Cached& cached = Snapshot(mesh);
    // The worker owns nothing but the new data, which no one else reads until it is waited for.
    if (!workers_) {
        workers_ = std::make_unique<Workers>();
    }
    // The job holds its own reference to the data, so it stays alive even if the cache entry is
    // erased during the build.
    cached.building = workers_->Post([data = cached.data] { BuildTree(*data); });
}

// Returns data whose build has finished, waiting for a worker or building on this thread if
// necessary.
std::shared_ptr<MeshShapeData> ShapeFactory::TreeFor(const std::shared_ptr<Mesh>& mesh) {
    if (auto found = cache_.find(mesh.get()); found != cache_.end()) {
        Cached& cached = found->second;
        if (cached.data && cached.version == mesh->geometryVersion() &&
            cached.owner.lock() == mesh) {
            if (cached.building.valid()) {
                // Waits for the worker and leaves the future invalid, so later calls skip this
                // step.
                cached.building.get();
            }
            cached.lastUse = ++useClock_;
            return cached.data;
        }
    }
    Cached& cached = Snapshot(mesh);
    BuildTree(*cached.data);
    return cached.data;
}

int ShapeFactory::treeCount() const {
    int count = 0;
    for (const auto& [mesh, cached] : cache_) {
        // Entries still building, or without valid triangles, count too.
        count += cached.data ? 1 : 0;
    }
    return count;
}

// Drops entries whose mesh is gone, then the least recently used unheld ones until the rest fit
// the budget. With unused sizes 30, 20 and 10, oldest first, and a budget of 35, the total of 60
// falls to 30 after one removal and the loop stops.
void ShapeFactory::Prune() {
    std::erase_if(
        cache_, [](const auto& item) { return !item.second.data || item.second.owner.expired(); });
    // Unused: only the cache holds the tree.
    std::vector<std::pair<std::uint64_t, const Mesh*>> unused;
    std::size_t unusedBytes = 0;
    for (const auto& [mesh, cached] : cache_) {
        // A collider entry using the data, or a job still building it, holds a further reference.
        if (cached.data.use_count() == 1) {
            unused.emplace_back(cached.lastUse, mesh);
            unusedBytes += cached.bytes;
        }
    }
    std::sort(unused.begin(), unused.end());
    for (const auto& [lastUse, mesh] : unused) {
        if (unusedBytes <= kUnusedTreeBudget) {
            break;
        }
        auto it = cache_.find(mesh);
        unusedBytes -= it->second.bytes;
        cache_.erase(it);
    }
}

// Tells whether the shape must be rebuilt. The scale is compared exactly, so the slightest change
// counts.
bool ColliderEntry::Stale(const glm::vec3& scale) const {
    if (shapeDirty || scale != builtScale) {
        return true;
    }
    if (collider->shape() == ColliderShape::Mesh) {
        const auto& mesh = static_cast<const MeshCollider*>(collider)->sharedMesh();
        // Editing a mesh in place does not pass through the collider's setters, so its version is
        // compared with the one last built.
        return mesh && mesh->geometryVersion() != meshVersion;
    }
    return false;
}

// Makes the entry's shape for this scale; on false the entry is left without one. It does not
// update builtScale or shapeDirty.
bool ShapeFactory::Build(ColliderEntry& entry, const glm::vec3& scale, bool forceConvex) {
    const Collider& collider = *entry.collider;
    const glm::vec3 s = glm::abs(scale);
    // The old shape may wrap the tree this build reuses; it goes once the new one is made.
    const BulletPtr<btCollisionShape> previousShape = std::move(entry.shape);
    const std::shared_ptr<MeshShapeData> previousMesh = std::move(entry.mesh);
    entry.concave = false;
    switch (collider.shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            // Bullet takes half extents. Size (2, 1, 0) at scale (1, 3, 1) gives (1, 1.5, 0.0001):
            // the minimum keeps a flat box from having no thickness.
            const glm::vec3 half = glm::max(glm::abs(box.size()) * s * 0.5f, glm::vec3(1e-4f));
            auto* shape = new btBoxShape(btVector3(half.x, half.y, half.z));
            // The margin sits inside the box; keep it smaller than thin boxes.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            entry.shape.reset(shape);
            return true;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            // Radius 0.5 at scale (1, 2, 3) gives 1.5.
            const float r = std::max(std::abs(sphere.radius()) * std::max({s.x, s.y, s.z}), 1e-4f);
            entry.shape.reset(new btSphereShape(r));
            return true;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = capsule.direction();
            // The larger scale of the two axes across the capsule; for direction 1 those are Z and
            // X.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::abs(capsule.radius()) * across, 1e-4f);
            // Bullet wants the length between the cap centres. Height 2 and radius 0.5 at scale 1
            // leave 1; with a scale of 3 across, the radius is 1.5 and 2 - 3 is clamped to 0,
            // leaving a sphere.
            const float cylinder = std::max(0.0f, std::abs(capsule.height()) * s[axis] - 2.0f * r);
            btCollisionShape* shape = nullptr;
            if (axis == 0) {
                shape = new btCapsuleShapeX(r, cylinder);
            } else if (axis == 2) {
                shape = new btCapsuleShapeZ(r, cylinder);
            } else {
                shape = new btCapsuleShape(r, cylinder);
            }
            entry.shape.reset(shape);
            return true;
        }
        case ColliderShape::Mesh: {
            const auto& meshCollider = static_cast<const MeshCollider&>(collider);
            const auto& mesh = meshCollider.sharedMesh();
            // Recorded before the early returns, so a mesh that yields no shape is not reported
            // stale again until its geometry changes.
            entry.meshVersion = mesh ? mesh->geometryVersion() : 0;
            if (!mesh || mesh->triangleCount() == 0) {
                return false;
            }
            std::shared_ptr<MeshShapeData> data = TreeFor(mesh);
            if (!data->hasTriangles) {
                return false;
            }
            // Keeps the vertices and tree alive for as long as the shape refers to them, even if
            // the cache drops its entry.
            entry.mesh = data;
            // The signed scale, unlike the absolute one used above, so a mirrored object gets a
            // mirrored mesh.
            const btVector3 scaling(scale.x, scale.y, scale.z);
            if (meshCollider.convex() || forceConvex) {
                // Not empty here: a valid triangle implies at least one vertex.
                const auto& hull = data->Hull();
                auto* shape = new btConvexHullShape(&hull[0].x(), static_cast<int>(hull.size()),
                                                    sizeof(btVector3));
                shape->setLocalScaling(scaling);
                shape->setMargin(0.01f);
                entry.shape.reset(shape);
            } else {
                // A thin wrapper that applies the scale, so colliders of different scales share
                // one tree.
                entry.shape.reset(new btScaledBvhTriangleMeshShape(data->tree.get(), scaling));
                entry.concave = true;
            }
            return true;
        }
    }
    return false;
}

// The centre in local units, before scaling. Build does not put it into the shape, so whoever
// places the shape must add it; a mesh has no offset.
glm::vec3 ColliderCenter(const Collider& collider) {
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

// Gives the world corners of a triangle numbered over all sub-meshes, or returns false and leaves
// the output untouched.
bool MeshTriangleWorld(const ColliderEntry& entry, int triangleIndex, glm::vec3 out[3]) {
    // With 6 indices, triangle 1 ends at index 5 and passes, while triangle 2 would need index 8
    // and is refused.
    if (!entry.mesh || triangleIndex < 0 ||
        static_cast<std::size_t>(triangleIndex) * 3 + 2 >= entry.mesh->indices.size()) {
        return false;
    }
    const glm::mat4& toWorld = entry.collider->transform()->localToWorldMatrix();
    for (int corner = 0; corner < 3; ++corner) {
        const btVector3& v = entry.mesh->vertices[entry.mesh->indices[triangleIndex * 3 + corner]];
        out[corner] = glm::vec3(toWorld * glm::vec4(v.x(), v.y(), v.z(), 1.0f));
    }
    return true;
}

}  // namespace Engine::PhysicsDetail
