/*
 * Generates vertex grids, fans and quads for simple shapes and packs them into a Mesh. Every shape
 * clamps its cell counts where it has them, fills a local Builder with vertices, joins the
 * returned indices through Quad or Triangle, and ends with Finish. Builder settles the winding
 * from the normals, so the shapes may list corners in either direction, but each vertex needs its
 * right normal before it is used in a triangle.
 */
#include "engine/Render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // Adds a triangle turned to face along its vertex normals; zero-area ones are left out.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The cross product is twice the triangle's area long, so the squared test drops triangles
        // whose doubled area is under 1e-7. Right-angled cells 0.0003 wide give 9e-8 and vanish
        // too.
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, face) < 1e-14f) {
            return;
        }
        // The summed normals decide the facing. In a unit Primitives::Quad the first cross product
        // is (0, 0, 1) and the normals sum to (0, 0, -3); the dot product is -3, so b and c swap.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        // The count is read before the move, which gives the positions away and leaves this
        // builder spent.
        const std::size_t n = positions.size();
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetColors(std::vector<glm::vec4>(n, glm::vec4(1.0f)));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

}  // namespace

std::shared_ptr<Mesh> Primitives::Plane(glm::vec2 size, int segments) {
    // At least one cell is needed, or the texture coordinates below would divide by zero.
    segments = std::max(1, segments);
    Builder b;
    const int row = segments + 1;
    for (int z = 0; z <= segments; ++z) {
        for (int x = 0; x <= segments; ++x) {
            const glm::vec2 t(static_cast<float>(x) / segments, static_cast<float>(z) / segments);
            b.Vertex({(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y}, {0, 1, 0}, t);
        }
    }
    for (int z = 0; z < segments; ++z) {
        for (int x = 0; x < segments; ++x) {
            // Each row holds one vertex more than it has cells. With 2 segments row is 3, so cell
            // (1, 1) starts at vertex 4 and uses corners 4, 5, 8 and 7.
            const auto a = static_cast<std::uint32_t>(z * row + x);
            b.Quad(a, a + 1, a + 1 + static_cast<std::uint32_t>(row),
                   a + static_cast<std::uint32_t>(row));
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(glm::vec2 size) {
    Builder b;
    const glm::vec3 n(0, 0, -1);
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // C++ leaves the order of these Vertex calls open, so the buffer order may vary, but each call
    // returns its own index and the corners still connect correctly.
    b.Quad(b.Vertex({-hx, -hy, 0}, n, {0, 0}), b.Vertex({hx, -hy, 0}, n, {1, 0}),
           b.Vertex({hx, hy, 0}, n, {1, 1}), b.Vertex({-hx, hy, 0}, n, {0, 1}));
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Primitives::Box(glm::vec3 size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes across it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const glm::vec3 n = face[0], u = face[1], v = face[2];
        auto corner = [&](float su, float sv) {
            // Sharing no vertices between faces keeps the edges hard. For size (2, 4, 6),
            // corner(1, -1) on the +X face is (1, -1, 1) times (1, 2, 3), giving (1, -2, 3) with
            // uv (1, 0).
            return b.Vertex((n + u * su + v * sv) * h, n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
        };
        b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    const int row = segments + 1;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / rings;
        // The last column repeats the first one's place with u = 1 instead of 0, so the texture
        // does not run backwards across the seam. The defaults give 33 * 17 = 561 vertices.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            b.Vertex(n * radius, n,
                     {static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint32_t>(i * row + j);
            const auto below = a + static_cast<std::uint32_t>(row);
            // On the top row a and a + 1 both sit on the pole, so the quad's first triangle has no
            // area and Triangle drops it.
            b.Quad(a, a + 1, below + 1, below);
        }
    }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float h = height * 0.5f;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / segments;
        const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        const float u = static_cast<float>(j) / segments;
        b.Vertex(n * radius + glm::vec3(0, -h, 0), n, {u, 0});
        b.Vertex(n * radius + glm::vec3(0, h, 0), n, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Side vertices come in pairs, bottom at even and top at odd indices, hence two per
        // column.
        const auto a = static_cast<std::uint32_t>(j * 2);
        b.Quad(a, a + 1, a + 3, a + 2);
    }
    // The caps get their own rim vertices because their normals point along Y, not outwards like
    // those of the side.
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 n(0, side, 0);
        const std::uint32_t center = b.Vertex({0, side * h, 0}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(b.positions.size());
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            const glm::vec2 c(std::cos(phi), std::sin(phi));
            b.Vertex({c.x * radius, side * h, c.y * radius}, n, c * 0.5f + 0.5f);
        }
        for (int j = 0; j < segments; ++j) {
            // Both caps list the fan in the same direction; Triangle turns over the top one.
            b.Triangle(center, first + static_cast<std::uint32_t>(j),
                       first + static_cast<std::uint32_t>(j) + 1);
        }
    }
    return b.Finish("Cylinder");
}

}  // namespace Engine
