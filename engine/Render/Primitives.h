#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"

namespace Engine {

// Simple meshes built in code, centred on the origin, with normals, uv and white vertex colours;
// triangles face outwards (clockwise seen from outside). For tests, test scenes and props.
class Primitives {
public:
    // A flat grid in the XZ plane facing +Y, `segments` cells a side.
    static std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(1.0f), int segments = 1);
    // A square in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1.0f));
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    // Upright (along Y), capped at both ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 32);
};

}  // namespace Engine
