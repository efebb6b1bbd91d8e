#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace Engine::FractureDetail {

// One closed boundary loop of a planar region: 2D points and the caller's id for each.
struct CapLoop {
    std::vector<glm::dvec2> points;
    std::vector<int> ids;
};

// Triangulates the region bounded by `loops` (counter-clockwise loops are outlines,
// clockwise ones are holes, possibly several outlines with holes each) by ear clipping, with holes
// joined to their outline by bridge edges. Returns triangles as triples of ids, counter-clockwise.
std::vector<std::array<int, 3>> TriangulateCap(const std::vector<CapLoop>& loops);

}  // namespace Engine::FractureDetail
