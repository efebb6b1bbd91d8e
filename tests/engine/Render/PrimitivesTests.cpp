/*
 * Checks that the generated primitive meshes are wound so that their triangles face the way their
 * normals point, and that a few orientations and sizes come out as documented by the expected
 * values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Render/Primitives.h"

using namespace Engine;

namespace {

// Triangles face outwards: the winding's normal (the one RecalculateNormals uses) agrees with
// the vertex normals, and those point away from the centre.
TEST(PrimitivesTest, TrianglesFaceOutwards) {
    const std::pair<std::string, std::shared_ptr<Mesh>> meshes[] = {
        {"plane", Primitives::Plane({2, 3}, 4)},
        {"quad", Primitives::Quad({1, 2})},
        {"box", Primitives::Box({1, 2, 3})},
        {"sphere", Primitives::Sphere(0.7f, 12, 6)},
        {"cylinder", Primitives::Cylinder(0.5f, 2.0f, 10)},
    };
    for (const auto& [name, mesh] : meshes) {
        ASSERT_GT(mesh->triangleCount(), 0u) << name;
        EXPECT_EQ(mesh->colors().size(), mesh->vertexCount()) << name;
        const auto& p = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->GetTriangles(0);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // Left unnormalised, as just the sign of the dot products matters; a triangle without
            // area gives 0 and fails too.
            const glm::vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            const glm::vec3 centre = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
            EXPECT_GT(glm::dot(face, n[t[i]]), 0.0f) << name << " triangle " << i / 3;
            // The flat shapes enclose no centre to face away from.
            if (name != "plane" && name != "quad") {
                EXPECT_GT(glm::dot(face, centre), 0.0f) << name << " triangle " << i / 3;
            }
        }
    }
    EXPECT_EQ(Primitives::Quad()->normals()[0], glm::vec3(0, 0, -1));
    // Extents are half sizes: 1, 2 and 3 become 0.5, 1 and 1.5.
    EXPECT_EQ(Primitives::Box({1, 2, 3})->bounds().extents, glm::vec3(0.5f, 1.0f, 1.5f));
}

}  // namespace
