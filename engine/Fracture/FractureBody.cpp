#include "engine/Fracture/FractureBody.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Fracture/Pcg.h"
#include "engine/Fracture/ShellFracture.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"

namespace Engine {
namespace {

// Neighbouring pieces share a cut face: hulls sinking less than this (per unit of scale) into
// each other only touch.
constexpr float kTouchingDepth = 0.02f;

}  // namespace

void FractureBody::SetSimulationType(FractureSimulation type) {
    simulationType_ = type;
    ApplySimulation();
}

void FractureBody::Activate() {
    if (enabled() && simulationType_ != FractureSimulation::Dynamic) {
        SetSimulationType(FractureSimulation::Dynamic);
    }
}

void FractureBody::Awake() {
    // The mesh has to be known first: ApplySimulation compares it with the collider's mesh, and an
    // unset one would not match.
    TakeMeshAndLooks();
    ApplySimulation();
}

// Fills in only what is unset, so values assigned directly win. Demolish calls it again, which
// picks up a mesh or materials given to the filter or renderer after waking.
void FractureBody::TakeMeshAndLooks() {
    // Set up like any drawn object: the mesh and looks come from its filter and renderer.
    if (!mesh) {
        if (const auto* filter = GetComponent<MeshFilter>()) {
            mesh = filter->mesh();
        }
    }
    if (materials.empty()) {
        if (const auto* renderer = GetComponent<MeshRenderer>()) {
            materials = renderer->materials();
        }
    }
}

void FractureBody::OnEnable() {
    // A demolished body shown again (a pooled rock taken out for the next level) is whole again;
    // the fragments of its last demolition stay until their owner clears them.
    if (demolished_ && !madeByDemolition_ && gameObject()->activeInHierarchy()) {
        demolished_ = false;
    }
    ApplySimulation();
}

void FractureBody::OnDisable() {
    ApplySimulation();
}

void FractureBody::ApplySimulation() {
    const bool moving = enabled() && simulationType_ == FractureSimulation::Dynamic;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetIsKinematic(!moving);
    }
    // Pieces kept in place keep their exact triangles (the hammer's rays hit those); moving ones
    // collide as convex hulls.
    if (auto* collider = GetComponent<MeshCollider>(); collider && collider->sharedMesh() == mesh) {
        // A collider with some other mesh keeps its own setting. The choice follows the type
        // alone, so disabling a Dynamic body leaves its collider convex.
        collider->SetConvex(simulationType_ == FractureSimulation::Dynamic);
    }
}

std::shared_ptr<const FragmentList> FractureBody::PiecesToBreakInto() {
    // A prepared list is returned before the depth and count checks, even when it has no entries;
    // Demolish then returns false.
    if (fragments) {
        return fragments;
    }
    // With a limit of 2, bodies at depth 0 and 1 are cut, and their pieces at depth 2 are not.
    if (depth_ >= depthLimit || pieceCount < 2) {
        return nullptr;
    }
    if (!mesh) {
        Log::Warning("FractureBody on '{}' has no mesh to break", gameObject()->name());
        return nullptr;
    }
    ShellFractureOptions options;
    options.pieces = pieceCount;
    // Mixing in the depth gives each generation its own cutting seed even where the base seed is
    // equal.
    options.seed = FractureDetail::MixSeed(seed, static_cast<std::uint32_t>(depth_));
    return std::make_shared<const FragmentList>(ShellFracture::Split(*mesh, options));
}

bool FractureBody::Demolish() {
    if (!isActiveAndEnabled() || demolished_) {
        return false;
    }
    TakeMeshAndLooks();
    const std::shared_ptr<const FragmentList> pieces = PiecesToBreakInto();
    if (!pieces || pieces->empty()) {
        return false;
    }
    demolished_ = true;
    fragmentObjects_.clear();

    const Transform& t = *transform();
    const glm::vec3 scale = t.lossyScale();
    const float volumeScale = std::abs(scale.x * scale.y * scale.z);
    glm::vec3 velocity(0.0f), spin(0.0f);
    if (const Rigidbody* own = GetComponent<Rigidbody>(); own && !own->isKinematic()) {
        velocity = own->velocity();
        spin = own->angularVelocity();
    }
    const bool dynamic = simulationType_ == FractureSimulation::Dynamic;
    // Fragments show the surface in the first material and their cuts in the second (or first).
    std::vector<std::shared_ptr<Material>> looks = materials;
    if (looks.size() == 1) {
        looks.push_back(looks.front());
    }
    {
        // Everything made here wakes together after the hooks have run.
        World::BuildScope scope(World::Current());
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            const Fragment& fragment = (*pieces)[i];
            GameObject* piece =
                GameObject::Create(gameObject()->name() + "_" + std::to_string(i), t.parent());
            piece->SetLayer(gameObject()->layer());
            piece->SetTag(gameObject()->tag());
            Transform& pt = *piece->transform();
            pt.SetLocalPosition(t.localPosition() +
                                t.localRotation() * (t.localScale() * fragment.center));
            pt.SetLocalRotation(t.localRotation());
            pt.SetLocalScale(t.localScale());

            auto* body = piece->AddComponent<FractureBody>();
            body->mesh = fragment.mesh;
            body->materials = materials;
            body->fragments = fragment.pieces;
            body->pieceCount = pieceCount;
            body->seed = FractureDetail::MixSeed(seed, static_cast<std::uint32_t>(i + 1));
            body->depthLimit = depthLimit;
            body->density = density;
            body->onFragmentCreated = onFragmentCreated;
            body->simulationType_ = simulationType_;
            body->depth_ = depth_ + 1;
            body->madeByDemolition_ = true;

            if (!looks.empty()) {
                piece->AddComponent<MeshFilter>()->SetMesh(fragment.mesh);
                auto* renderer = piece->AddComponent<MeshRenderer>();
                renderer->SetMaterials(looks);
                // Pieces share their source's few looks: they draw in batches, not one by one.
                renderer->SetBatched(true);
            }
            auto* collider = piece->AddComponent<MeshCollider>();
            collider->SetSharedMesh(fragment.mesh);
            collider->SetConvex(dynamic);
            auto* rigidbody = piece->AddComponent<Rigidbody>();
            rigidbody->SetMass(std::max(density * fragment.volume * volumeScale, 1e-3f));
            rigidbody->SetIsKinematic(!dynamic);
            if (dynamic) {
                const glm::vec3 arm = t.TransformPoint(fragment.center) - t.position();
                rigidbody->SetVelocity(velocity + glm::cross(spin, arm));
                rigidbody->SetAngularVelocity(spin);
            }
            fragmentObjects_.emplace_back(piece);
        }
        for (const Ref<GameObject>& piece : fragmentObjects_) {
            try {
                onFragmentCreated.Invoke(*piece.Checked());
            } catch (const std::exception& e) {
                Log::Error("Exception in a fragment hook of '{}': {}", gameObject()->name(),
                           e.what());
            }
        }
    }
    // Pieces of a hollow shell collide as convex hulls, which overlap where the cavity was: such
    // pieces of one demolition pass through each other (neighbours that only touch still collide).
    std::vector<MeshCollider*> colliders;
    std::vector<std::vector<glm::vec3>> hulls;
    for (const Ref<GameObject>& piece : fragmentObjects_) {
        GameObject* object = piece.Get();
        if (!object || object->isDestroying()) {
            continue;
        }
        auto* collider = object->GetComponent<MeshCollider>();
        if (!collider || !collider->isActiveAndEnabled() || !collider->sharedMesh()) {
            continue;
        }
        std::vector<glm::vec3> points;
        for (const glm::vec3& v : collider->sharedMesh()->vertices()) {
            points.push_back(object->transform()->TransformPoint(v));
        }
        colliders.push_back(collider);
        hulls.push_back(std::move(points));
    }
    const float tolerance = kTouchingDepth * std::max({scale.x, scale.y, scale.z, 1e-3f});
    for (std::size_t a = 0; a < colliders.size(); ++a) {
        for (std::size_t b = a + 1; b < colliders.size(); ++b) {
            if (PhysicsWorld::HullPenetration(hulls[a], hulls[b]) > tolerance) {
                Physics::IgnoreCollision(*colliders[a], *colliders[b]);
            }
        }
    }
    if (madeByDemolition_) {
        World::Current().Destroy(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
    return true;
}

}  // namespace Engine
