#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Fracture/Fragment.h"
#include "engine/Render/Mesh.h"

namespace Engine {

class Material;

// How a fracture body moves.
enum class FractureSimulation {
    Dynamic,    // moved by physics
    Kinematic,  // kept in place (following its transform) until activated
    Inactive,   // kept in place until activated
};

// A body that breaks into fragments. Demolish() replaces the object by one new object per
// fragment, under the same parent and on the same layer, each with a FractureBody of its own
// (so it can be demolished again into smaller pieces), a MeshCollider of its piece and a
// Rigidbody; `onFragmentCreated` runs for each new object before any of them wakes, which is
// where the game adds its own components and sets the layer. Fragments of one demolition whose
// hulls overlap (where a shell was hollow) do not collide with each other. Fragments come from
// `fragments` when made ahead (ShellFracture::Split), or are cut from `mesh` at demolition time.
//
// While the component is disabled its Rigidbody (if any) is held kinematic and Demolish and
// Activate do nothing.
class FractureBody : public Component {
public:
    // The whole body's closed mesh in this object's local space (its MeshFilter's when unset).
    std::shared_ptr<Mesh> mesh;
    // The fragments' looks: [0] for the surface, [1] (or [0]) for the faces of the cuts; its
    // MeshRenderer's when unset. Fragments get a MeshFilter and MeshRenderer when there are any.
    std::vector<std::shared_ptr<Material>> materials;
    // Pieces made ahead, in this object's local space; empty to cut them when demolished.
    std::shared_ptr<const FragmentList> fragments;
    // When cutting at demolition: cells per demolition and the seed (fragments derive theirs).
    int pieceCount = 8;
    std::uint32_t seed = 1;
    // How many generations of fragments may still be cut (pieces made ahead break regardless).
    int depthLimit = 2;
    // Mass per cubic world unit of the fragments' rigid bodies.
    float density = 1.0f;

    // Called once for each new fragment object of a demolition; fragments pass it on to theirs.
    Event<GameObject&> onFragmentCreated;

    FractureSimulation simulationType() const { return simulationType_; }
    void SetSimulationType(FractureSimulation type);
    // Makes a kept-in-place body dynamic.
    void Activate();

    // Breaks the object into its fragments; false (and nothing changes) when disabled, already
    // demolished, or there is nothing to break into. The original object is deactivated, or
    // destroyed when it was itself a fragment; activated again, it is whole and can break again.
    bool Demolish();
    bool demolished() const { return demolished_; }
    // 0 for a body set up by content, 1 for its fragments, and so on.
    int depth() const { return depth_; }
    // The objects the last demolition made (handles test false once they are destroyed).
    const std::vector<Ref<GameObject>>& fragmentObjects() const { return fragmentObjects_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplySimulation();
    void TakeMeshAndLooks();
    std::shared_ptr<const FragmentList> PiecesToBreakInto();

    FractureSimulation simulationType_ = FractureSimulation::Dynamic;
    int depth_ = 0;
    bool demolished_ = false;
    bool madeByDemolition_ = false;
    std::vector<Ref<GameObject>> fragmentObjects_;
};

}  // namespace Engine
