#pragma once

#include <memory>

#include "engine/Physics/Collider.h"
#include "engine/Render/Mesh.h"

namespace Engine {

// A collider made of a mesh's triangles, in the object's local space (scale applies, also
// non-uniform). The triangle tree is built once per mesh and shared by every collider using it;
// replacing the mesh's positions or triangles rebuilds it at the next step or query. A convex
// collider uses the hull of the vertices instead: required on a dynamic Rigidbody (a non-convex
// one there is treated as convex, with a warning); ray hits on it report no triangle.
class MeshCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Mesh; }

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ShapeChanged();
    }
    bool convex() const { return convex_; }
    void SetConvex(bool convex) {
        if (convex_ != convex) {
            convex_ = convex;
            ShapeChanged();
        }
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace Engine
