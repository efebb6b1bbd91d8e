#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"

namespace Engine {

// One piece of a fractured mesh. Its mesh is closed and sits in its own space with the origin at
// the piece's centre of volume; `center` is where that origin lies in the space of the mesh it was
// cut from. Sub-mesh 0 is the original surface, sub-mesh 1 (when present) the faces of the cuts.
struct Fragment {
    std::shared_ptr<Mesh> mesh;
    glm::vec3 center{0.0f};
    float volume = 0.0f;  // in the source mesh's units, cubed
    // The smaller pieces this one breaks into, in its own space, when made ahead of time.
    std::shared_ptr<const std::vector<Fragment>> pieces;
};

using FragmentList = std::vector<Fragment>;

}  // namespace Engine
