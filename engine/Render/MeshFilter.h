#pragma once

#include <memory>

#include "engine/Core/Component.h"
#include "engine/Render/Mesh.h"

namespace Engine {

// Holds the mesh its object's MeshRenderer draws. The mesh is shared (several filters may hold
// the same one); painting its colours changes every object that shows it.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace Engine
