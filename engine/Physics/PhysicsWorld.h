#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/World.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Mesh.h"

namespace Engine {

class Collider;
class Rigidbody;
namespace PhysicsDetail {
struct WorldState;
}

// The physics simulation of one World, plugged in as a system: stepped once per fixed step
// (after FixedUpdate), with body poses written back to their transforms and contacts collected
// after each step. Created on first use (a collider, body or query). Changing colliders or bodies
// from inside the step is an error; contact events run after it. Main thread only.
class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world's physics, created and added when missing.
    static PhysicsWorld& Of(World& world);
    // The world's physics, or nullptr when nothing used physics yet.
    static PhysicsWorld* Find(const World& world);

    int order() const override { return -100; }
    void FixedStep(double fixedDeltaTime) override;

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, LayerMask layerMask);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance, LayerMask layerMask);
    std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius,
                                         const glm::vec3& direction, float maxDistance,
                                         LayerMask layerMask);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         LayerMask layerMask);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    // How deep the convex hulls of two point sets sink into each other: 0 when apart or only
    // touching, else an estimate of the penetration depth (in the points' units; it grows with
    // the overlap but may fall short of the exact depth).
    static float HullPenetration(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b);
    bool GetIgnoreLayerCollision(int a, int b) const;
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    const std::vector<ContactPair>& contacts() const;
    // Brings every collider and kinematic body to its transform, and dynamic bodies whose
    // transform was moved from outside to their new pose.
    void SyncTransforms();

    // Starts building the triangle tree of `mesh` on the physics workers (see
    // Physics::PrepareMeshTree).
    void PrepareMeshTree(const std::shared_ptr<Mesh>& mesh);

    // Number of steps simulated so far.
    long stepCount() const;
    // Number of distinct triangle trees built for mesh colliders (shared between colliders).
    int meshTreeCount() const;
    // Number of triangle trees built so far, rebuilds included (what a scale change must not add).
    long meshTreeBuilds() const;

    // Registration, called by colliders and bodies as they are enabled, changed and disabled.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    Bounds ColliderBounds(const Collider& collider) const;

private:
    std::unique_ptr<PhysicsDetail::WorldState> state_;
};

}  // namespace Engine
