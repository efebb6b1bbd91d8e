/*
 * Gathers mesh parts and their surfaces into a finished ItemModel, and supplies the frames,
 * curves, colours and vertex spacing used to model them. A part is tied to its surface by slot
 * number, which is the surface's index in the list, so surfaces must not be reordered or removed
 * once parts use them. Finish normalizes the mesh and then builds it; Build alone leaves the size
 * and position as modelled.
 */
#include "content/items/ItemKit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Content {

int ItemKit::Surface(std::string name, glm::vec3 color, float gloss, float metallic,
                     std::string pattern, glm::vec3 patternColor, float patternScale) {
    ItemSurface surface;
    surface.name = std::move(name);
    surface.baseColor = glm::vec4(color, 1.0f);
    surface.gloss = gloss;
    surface.metallic = metallic;
    surface.pattern = std::move(pattern);
    surface.patternColor = glm::vec4(patternColor, 1.0f);
    surface.patternScale = patternScale;
    surfaces.push_back(std::move(surface));
    return static_cast<int>(surfaces.size()) - 1;
}

int ItemKit::Glass(std::string name, glm::vec3 tint, float alpha, float gloss) {
    const int slot = Surface(std::move(name), tint, gloss);
    // Surface has just appended the new entry, so back() is the one at `slot`.
    surfaces.back().baseColor.a = alpha;
    return slot;
}

glm::mat4 ItemKit::Normalize(float height) {
    glm::vec3 lo, hi;
    if (!mesh.Bounds(lo, hi)) {
        return glm::mat4(1.0f);
    }
    // One factor for all axes keeps the proportions. A flat model, or a height of 0 or less, keeps
    // its size but is still centred and stood on the ground.
    const float scale = (height > 0.0f && hi.y > lo.y) ? height / (hi.y - lo.y) : 1.0f;
    const glm::vec3 pivot((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f);
    // The move applies first, then the scale. With bounds (1,2,3) to (3,6,5) and height 2, the
    // scale is 0.5 and the pivot (2,2,4), so the top centre (2,6,4) lands on (0,2,0).
    const glm::mat4 matrix =
        glm::scale(glm::mat4(1.0f), glm::vec3(scale)) * glm::translate(glm::mat4(1.0f), -pivot);
    mesh.TransformAll(matrix);
    return matrix;
}

ItemModel ItemKit::Finish(const std::string& name, float height) {
    Normalize(height);
    return Build(name);
}

ItemModel ItemKit::Build(const std::string& name) {
    // One sub-mesh per surface and a surface for every sub-mesh.
    while (static_cast<int>(surfaces.size()) < mesh.materialCount()) {
        Surface("unnamed", glm::vec3(0.8f), 0.3f);
    }
    if (mesh.materialCount() < static_cast<int>(surfaces.size())) {
        // An empty part in the last slot covers trailing surfaces that no part was added to.
        mesh.Add(MeshPart{}, static_cast<int>(surfaces.size()) - 1);
    }
    ItemModel model;
    model.mesh = mesh.Build(name);
    model.surfaces = surfaces;
    model.height = model.mesh->bounds().size().y;
    return model;
}

glm::mat4 Place(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With `up` along `forward` the cross product vanishes and cannot be normalized, so world x
    // stands in for `up`. Forward (0,1,0) with the default `up` takes this path and gives r =
    // (0,0,1).
    if (glm::length(r) < 1e-5f) {
        r = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r, 0.0f);
    m[1] = glm::vec4(u, 0.0f);
    m[2] = glm::vec4(f, 0.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 Turn(const glm::vec3& position, float radians, const glm::vec3& axis) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), position), radians, glm::normalize(axis));
}

Curve2 Join(Curve2 a, const Curve2& b) {
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Only the seam is tested; repeated points inside either curve stay.
        if (i == 0 && !a.empty() && glm::length(a.back() - b[0]) < 1e-6f) {
            continue;
        }
        a.push_back(b[i]);
    }
    return a;
}

glm::vec3 Hex(unsigned rgb) {
    return glm::vec3(static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                     static_cast<float>(rgb & 0xFF)) /
           255.0f;
}

float EdgeFor(float height, int detail) {
    // The factor divides the spacing, so more detail means shorter edges. For height 1.1 the
    // spacing is 0.08 below detail 0, 0.04 at 0, 0.02 at 1 and 0.005 from 4 upwards.
    const float factor = detail < 0    ? 0.25f
                         : detail == 0 ? 0.5f
                                       : static_cast<float>(std::min(detail, 4));
    // About 55 vertex rows over the height of an item at detail 1.
    return height / 55.0f / factor;
}

}  // namespace Content
