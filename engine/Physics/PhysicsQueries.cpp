/*
 * Answers ray, sphere-sweep and sphere-overlap questions against the Bullet world, and measures
 * how deep two point hulls overlap. A world query checks its input, calls SyncTransforms, runs one
 * Bullet test with a collector that filters by layer and trigger, and then maps Bullet's object
 * and shape numbers back to a Collider through WorldState. Rays also go through MakeHit, which
 * adds triangle details. HullPenetration stands apart and uses no world state. The static Physics
 * functions at the end forward to the physics of the current World.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/PhysicsEntries.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

// Layer mask and trigger filter shared by every query.
bool Accepts(const btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    // The filter group is a layer bit, as made by WorldState::LayerGroup: layer 3 gives 8, so a
    // mask of 12 (layers 2 and 3) accepts it and a mask of 4 does not.
    if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) {
        return false;
    }
    // An object without contact response counts as a trigger, so it passes only when the caller
    // wants triggers.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers || object->hasContactResponse();
}

// One hit copied out of Bullet's callback, whose result object lasts only for the call. Both
// numbers stay -1 when Bullet gives no shape info, and ResolveEntry reads them to find the
// collider.
struct RawHit {
    const btCollisionObject* object = nullptr;
    float fraction = 1.0f;
    btVector3 normal;
    int part = -1;
    int index = -1;
};

// Keeps every hit (or only the nearest) the ray reports.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(LayerMask m, bool triggers, bool nearestOnly)
        : mask(m), hitTriggers(triggers), nearest(nearestOnly) {}

    // Replaces Bullet's own group and mask test, so the callback's filter fields play no part in
    // these rays.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        RawHit hit;
        hit.object = result.m_collisionObject;
        hit.fraction = result.m_hitFraction;
        // Bullet may report the normal in the object's space; the object's rotation then brings it
        // to world space, which MakeHit expects.
        hit.normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : hit.object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (result.m_localShapeInfo) {
            hit.part = result.m_localShapeInfo->m_shapePart;
            hit.index = result.m_localShapeInfo->m_triangleIndex;
        }
        // The base class's hasHit() looks at this pointer, so it has to be set even though the
        // hits are kept in the vector.
        m_collisionObject = hit.object;
        if (nearest) {
            if (hits.empty() || hit.fraction < hits.front().fraction) {
                hits.assign(1, hit);
            }
            // Returning the smaller fraction makes Bullet shorten the ray, so shapes farther away
            // can be skipped. After a hit at 0.4, one at 0.7 no longer matters.
            m_closestHitFraction = hits.front().fraction;
        } else {
            // Here the closest fraction is left at its starting value of 1, so the ray keeps its
            // full length and hits behind the first one are still reported.
            hits.push_back(hit);
        }
        return m_closestHitFraction;
    }

    LayerMask mask;
    bool hitTriggers;
    bool nearest;
    std::vector<RawHit> hits;
};

// Gathers the distinct colliders that touch a probe object. Bullet calls it once per contact
// point, so one collider can turn up many times.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const WorldState& s, const btCollisionObject* p, LayerMask m, bool triggers)
        : state(s), probe(p), mask(m), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int partA,
                             int indexA, const btCollisionObjectWrapper* b, int partB,
                             int indexB) override {
        // Bullet may pass the probe as either side of the contact, so the other side is the one to
        // resolve, together with its own part and index.
        const bool aIsProbe = a->getCollisionObject() == probe;
        Collider* found = aIsProbe ? state.Resolve(b->getCollisionObject(), partB, indexB)
                                   : state.Resolve(a->getCollisionObject(), partA, indexA);
        // A linear search keeps each collider once and also drops objects that resolve to nothing.
        if (found && std::find(colliders.begin(), colliders.end(), found) == colliders.end()) {
            colliders.push_back(found);
        }
        return 0.0f;
    }

    const WorldState& state;
    const btCollisionObject* probe;
    LayerMask mask;
    bool hitTriggers;
    std::vector<Collider*> colliders;
};

// Bullet's closest-hit callback keeps the object, point and normal but not the shape numbers. This
// adds them, since Resolve needs them to pick a collider within a compound.
struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    SweepCollector(const btVector3& from, const btVector3& to, LayerMask m, bool triggers)
        : ClosestConvexResultCallback(from, to), mask(m), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        if (result.m_localShapeInfo) {
            part = result.m_localShapeInfo->m_shapePart;
            index = result.m_localShapeInfo->m_triangleIndex;
        } else {
            // Clears the numbers of an earlier, farther hit, which would otherwise be paired with
            // the new object.
            part = index = -1;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    LayerMask mask;
    bool hitTriggers;
    int part = -1;
    int index = -1;
};

// A usable ray: unit direction and a finite length; nullopt for a zero direction.
struct RaySetup {
    glm::vec3 direction;
    float length;
};
std::optional<RaySetup> SetUpRay(const glm::vec3& direction, float maxDistance) {
    const float length = glm::length(direction);
    // Both tests are written negated so that NaN fails them too: a comparison with NaN is false,
    // and the ray is refused.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    // An infinite maxDistance is cut to the engine's limit, which keeps the end point finite.
    // Direction (0, 0, 2) with maxDistance 5 gives (0, 0, 1) and 5: the length of the direction
    // does not scale the reach.
    return RaySetup{direction / length, std::min(maxDistance, Physics::kMaxRayDistance)};
}

// Fills triangle details for mesh hits and orients the normal against the ray.
RaycastHit MakeHit(const WorldState& state, const RawHit& raw, const glm::vec3& origin,
                   const RaySetup& ray) {
    RaycastHit hit;
    // May be null when the object carries no entry; the hit is then returned with a null collider
    // and the callers drop it.
    ColliderEntry* entry = state.ResolveEntry(raw.object, raw.part, raw.index);
    hit.collider = entry ? entry->collider : nullptr;
    // The fraction runs along the whole ray: 0.25 of a ray 40 units long is a distance of 10.
    hit.distance = raw.fraction * ray.length;
    hit.point = origin + ray.direction * hit.distance;
    hit.normal = glm::normalize(ToGlm(raw.normal));
    glm::vec3 corners[3];
    // Only triangle trees have triangles to report. A convex collider, or a hit without a shape
    // part, keeps the default triangle fields and Bullet's normal.
    if (entry && entry->concave && raw.part >= 0 && MeshTriangleWorld(*entry, raw.index, corners)) {
        hit.triangleIndex = raw.index;
        const glm::vec3 e0 = corners[1] - corners[0];
        const glm::vec3 e1 = corners[2] - corners[0];
        const glm::vec3 face = glm::cross(e0, e1);
        const float area2 = glm::dot(face, face);
        // A triangle squashed to a line or point has no face normal and no weights, so it keeps
        // Bullet's normal.
        if (area2 > 0.0f) {
            // Barycentric weights of the hit point (Cramer's rule on the triangle's plane).
            const glm::vec3 d = hit.point - corners[0];
            const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
            const float d20 = glm::dot(d, e0), d21 = glm::dot(d, e1);
            // Mathematically equal to area2, the squared length of the cross product, so the test
            // above also keeps this from being zero for a flat triangle.
            const float denominator = d00 * d11 - d01 * d01;
            const float v = (d11 * d20 - d01 * d21) / denominator;
            const float w = (d00 * d21 - d01 * d20) / denominator;
            // The weights follow the order of the corners and add up to 1: v = 0.2 and w = 0.3
            // give (0.5, 0.2, 0.3). Interpolating a vertex attribute relies on that order.
            hit.barycentricCoordinate = glm::vec3(1.0f - v - w, v, w);
            // The true face normal: Bullet's is off for non-uniformly scaled meshes.
            hit.normal = face / std::sqrt(area2);
        }
    }
    // A triangle can be hit from behind, where its winding gives a normal pointing along the ray.
    // Flipping it means callers get a normal that faces the ray's origin side.
    if (glm::dot(hit.normal, ray.direction) > 0.0f) {
        hit.normal = -hit.normal;
    }
    return hit;
}

}  // namespace

// Finds the nearest accepted collider along the ray, or nullopt for an unusable ray, a miss or a
// hit that belongs to no collider.
std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask) {
    const auto ray = SetUpRay(direction, maxDistance);
    if (!ray) {
        return std::nullopt;
    }
    // Objects that were taken out of the Bullet world rejoin at the sync, so a test before it
    // would miss them.
    SyncTransforms();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + ray->direction * ray->length);
    RayCollector collector(layerMask, state_->queriesHitTriggers, true);
    state_->world->rayTest(from, to, collector);
    if (collector.hits.empty()) {
        return std::nullopt;
    }
    RaycastHit hit = MakeHit(*state_, collector.hits.front(), origin, *ray);
    if (!hit.collider) {
        return std::nullopt;
    }
    return hit;
}

// Collects the hits along the ray, reduces them to the nearest one per collider and sorts by
// distance. Hits at 7 and 3 on one mesh and at 5 on a box come back as 3 and 5.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    const auto ray = SetUpRay(direction, maxDistance);
    if (!ray) {
        return hits;
    }
    SyncTransforms();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + ray->direction * ray->length);
    RayCollector collector(layerMask, state_->queriesHitTriggers, false);
    state_->world->rayTest(from, to, collector);
    for (const RawHit& raw : collector.hits) {
        RaycastHit hit = MakeHit(*state_, raw, origin, *ray);
        if (!hit.collider) {
            continue;
        }
        // One hit per collider, its nearest.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [&](const RaycastHit& h) { return h.collider == hit.collider; });
        if (same == hits.end()) {
            hits.push_back(hit);
        } else if (hit.distance < same->distance) {
            *same = hit;
        }
    }
    // Hits at equal distance stay in the order they were first added.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

// Sweeps a sphere along the ray and returns the first contact. Unlike Raycast it does not go
// through MakeHit, so the triangle index and barycentric weights keep their defaults.
std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   LayerMask layerMask) {
    const auto ray = SetUpRay(direction, maxDistance);
    // A NaN radius is refused here as well as zero and negative ones.
    if (!ray || !(radius > 0.0f)) {
        return std::nullopt;
    }
    SyncTransforms();
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + ray->direction * ray->length);
    SweepCollector collector(from, to, layerMask, state_->queriesHitTriggers);
    state_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), collector);
    if (!collector.hasHit()) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = state_->Resolve(collector.m_hitCollisionObject, collector.part, collector.index);
    if (!hit.collider) {
        return std::nullopt;
    }
    // How far the sphere's centre travelled, not the distance to the contact point. A sphere of
    // radius 1 swept straight at a wall 10 units away reports about 9.
    hit.distance = collector.m_closestHitFraction * ray->length;
    hit.point = ToGlm(collector.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(collector.m_hitNormalWorld));
    if (glm::dot(hit.normal, ray->direction) > 0.0f) {
        hit.normal = -hit.normal;
    }
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   LayerMask layerMask) {
    // Negative and NaN radii find nothing, while zero is allowed and acts as a point test.
    if (!(radius >= 0.0f)) {
        return {};
    }
    SyncTransforms();
    // Bullet gets a tiny sphere instead of one with no size when the radius is 0.
    btSphereShape sphere(std::max(radius, 1e-5f));
    // The probe lives on the stack and is never added to the world, so it needs no removal and
    // does not disturb the simulation.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(*state_, &probe, layerMask, state_->queriesHitTriggers);
    state_->world->contactTest(&probe, collector);
    // Registration order, so results do not depend on the broadphase's tree.
    std::vector<Collider*> ordered;
    for (const auto& entry : state_->colliders) {
        if (std::find(collector.colliders.begin(), collector.colliders.end(), entry->collider) !=
            collector.colliders.end()) {
            ordered.push_back(entry->collider);
        }
    }
    return ordered;
}

// Depth by which the convex hulls of two point sets overlap, with both sets given in the same
// space. Separate or empty hulls give 0.
float PhysicsWorld::HullPenetration(const std::vector<glm::vec3>& a,
                                    const std::vector<glm::vec3>& b) {
    if (a.empty() || b.empty()) {
        return 0.0f;
    }
    auto hull = [](const std::vector<glm::vec3>& points) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& p : points) {
            // False puts off the bounds update, which would otherwise be redone for each point;
            // recalcLocalAabb does it once after the loop.
            shape->addPoint(ToBt(p), false);
        }
        shape->recalcLocalAabb();
        // Bullet's default margin would thicken both hulls and add to the measured depth.
        shape->setMargin(0.0f);
        return shape;
    };
    const auto ha = hull(a);
    const auto hb = hull(b);
    const btTransform identity = btTransform::getIdentity();
    btGjkEpaSolver2::sResults results;
    // The vector is only the starting guess for the search direction. A false result means no
    // overlap was found.
    if (!btGjkEpaSolver2::Penetration(ha.get(), identity, hb.get(), identity, btVector3(1, 0, 0),
                                      results)) {
        return 0.0f;
    }
    // Overlap comes back as a negative distance: -0.03 becomes a depth of 0.03.
    return std::max(0.0f, -static_cast<float>(results.distance));
}

// ---------------------------------------------------------------------------------------------
// The static facade over the current world's physics

namespace {
// Creates the physics system if the current World has none yet, so even a query or a getter can
// add it.
PhysicsWorld& Current() {
    return PhysicsWorld::Of(World::Current());
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask layerMask) {
    return Current().Raycast(origin, direction, maxDistance, layerMask);
}
std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask layerMask) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask);
}
std::optional<RaycastHit> Physics::SphereCast(const glm::vec3& origin, float radius,
                                              const glm::vec3& direction, float maxDistance,
                                              LayerMask layerMask) {
    return Current().SphereCast(origin, radius, direction, maxDistance, layerMask);
}
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              LayerMask layerMask) {
    return Current().OverlapSphere(center, radius, layerMask);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    Current().IgnoreLayerCollision(a, b, ignore);
}
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Current().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return Current().GetIgnoreLayerCollision(a, b);
}
glm::vec3 Physics::gravity() {
    return Current().gravity();
}
void Physics::SetGravity(const glm::vec3& gravity) {
    Current().SetGravity(gravity);
}
bool Physics::queriesHitTriggers() {
    return Current().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    Current().SetQueriesHitTriggers(hit);
}
// The reference is to the physics world's own list, so a caller that wants to keep the contacts
// must copy them.
const std::vector<ContactPair>& Physics::contacts() {
    return Current().contacts();
}
void Physics::SyncTransforms() {
    Current().SyncTransforms();
}
void Physics::PrepareMeshTree(const std::shared_ptr<Mesh>& mesh) {
    Current().PrepareMeshTree(mesh);
}

// A hit without a collider gives null here instead of failing, as do the two accessors below.
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace Engine
