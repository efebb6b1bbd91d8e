#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Ray.h"

namespace Engine {

class Collider;
class GameObject;
class Mesh;
class Rigidbody;
class Transform;

// A bit per layer (bit n = layer n); queries only see colliders whose object's layer bit is set.
using LayerMask = std::uint32_t;

// What a ray or sphere cast found. Valid until colliders are removed (read it in the same frame).
struct RaycastHit {
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // world surface normal, facing the ray
    float distance = 0.0f;   // world units from the origin along the (normalised) direction
    Collider* collider = nullptr;
    // For a hit on a non-convex MeshCollider: the triangle (index over all sub-meshes in order)
    // and the hit's barycentric coordinates on it (weights of its three corners); -1 otherwise.
    int triangleIndex = -1;
    glm::vec3 barycentricCoordinate{0.0f};

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// Two colliders touching (or overlapping, when one is a trigger) after the last physics step.
struct ContactPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    glm::vec3 point{0.0f};   // a world contact point
    glm::vec3 normal{0.0f};  // world normal at that point, from b towards a
    float impulse = 0.0f;    // total normal impulse the solver applied this step (N s)
    bool trigger = false;    // one of the two is a trigger: no response, overlap only
};

// What a collider's collision event reports about the other collider.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // world normal pointing from the other collider towards this one
    float impulse = 0.0f;
};

// Queries and settings of the current world's physics (the usual engine Physics API). The world
// is stepped every fixed step; queries see it as of the last step plus every transform moved
// since (colliders are brought up to date before each query). Main thread only.
class Physics {
public:
    static constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
    // Every layer but 2 ("Ignore Raycast").
    static constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);
    // Rays asked for "no limit" stop here (world units): beyond it single precision breaks down.
    static constexpr float kMaxRayDistance = 10000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray from `origin` along `direction` (any length but zero) meets
    // within `maxDistance`, among the layers of `layerMask`.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = kInfinity,
                                             LayerMask layerMask = kDefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             LayerMask layerMask = kDefaultRaycastLayers) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
    }
    // Every collider the ray meets (its nearest hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              LayerMask layerMask = kDefaultRaycastLayers);
    // The nearest collider a sphere of `radius` swept from `origin` along `direction` touches;
    // colliders the sphere overlaps at the start are not reported.
    static std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius,
                                                const glm::vec3& direction,
                                                float maxDistance = kInfinity,
                                                LayerMask layerMask = kDefaultRaycastLayers);
    // Every collider touching or inside the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask layerMask = kAllLayers);

    // Whether bodies on layers `a` and `b` collide (both 0-31; symmetric; default: all collide).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Whether two colliders (both in the world) pass through each other, until either of them is
    // disabled or destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // World units per second squared; default (0, -9.81, 0).
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Whether queries report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Contacts found by the last step; transient: do not keep the pointers past this frame.
    static const std::vector<ContactPair>& contacts();
    // Brings every collider to its transform now (queries and steps do this themselves).
    static void SyncTransforms();
    // Starts building the triangle tree of `mesh` on the physics workers ahead of the
    // non-convex MeshColliders that will use it, so that it builds beside the rest of a scene's
    // building and the first step or query that needs it waits less or not at all. Nothing for a
    // small mesh, or one whose tree is built or being built.
    static void PrepareMeshTree(const std::shared_ptr<Mesh>& mesh);
};

}  // namespace Engine
