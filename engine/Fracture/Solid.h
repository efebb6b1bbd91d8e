#pragma once

// Internal to engine/Fracture: a closed polygon surface that planes can cut, used to split
// shells into fragments.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class Mesh;
}

namespace Engine::FractureDetail {

// A polygon corner: a shared position plus the attributes of this face at it.
struct Corner {
    int vertex;
    glm::vec3 normal;
    glm::vec2 uv;
};

// A convex planar polygon, outward when its corners turn counter-clockwise seen from outside.
struct Face {
    std::vector<Corner> corners;
    int subMesh;  // 0: the original surface, 1: faces made by cuts
};

struct Plane {
    glm::dvec3 normal;  // unit; the kept side is dot(normal, x) <= offset
    double offset;
};

class Solid {
public:
    std::vector<glm::dvec3> positions;
    std::vector<Face> faces;

    // Welds the mesh's positions (copies closer than `weldTolerance` become one) so that
    // neighbouring triangles share corners; keeps normals (computed when absent) and uvs.
    static Solid FromMesh(const Mesh& mesh, double weldTolerance);

    // Keeps the part on the inner side of `plane` and closes the cut with cap faces. Returns
    // false when the plane missed the solid (nothing changed).
    bool Clip(const Plane& plane, double epsilon);

    bool empty() const { return faces.empty(); }
    double SignedVolume() const;
    glm::dvec3 Centroid() const;
    // Generalised winding number: about 1 inside a closed outward surface, 0 outside.
    double Winding(const glm::dvec3& point) const;
    // Splits into separately closed parts; a cavity surface stays with the part around it.
    std::vector<Solid> Components() const;
    // Positions relative to `origin`, sub-mesh 0 the surface and 1 the cuts (when any).
    std::shared_ptr<Mesh> ToMesh(const glm::dvec3& origin) const;
    void Bounds(glm::dvec3& min, glm::dvec3& max) const;
};

}  // namespace Engine::FractureDetail
