/*
 * Builds rock and egg shells as indexed triangle surfaces and turns them into meshes. Both follow
 * one path: make an outer surface around the origin, wind it outward, append a second surface
 * wound inward for the hollow, and convert the result. Each surface is oriented before the two are
 * joined, because its facing is read from the sign of its total volume. The rock is a cube grid
 * rounded and displaced by seeded noise; the egg is turned in rings around the y axis and uses no
 * random numbers.
 */
#include "engine/Fracture/ShellBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/Fracture/Pcg.h"

namespace Engine {

using FractureDetail::Pcg;

namespace {

// Smooth value noise in [-1, 1] over a seeded lattice.
class LatticeNoise {
public:
    explicit LatticeNoise(std::uint32_t seed) {
        // A stream of its own keeps these values different from those of a default-stream Pcg with
        // the same seed.
        Pcg random(seed, 7u);
        for (float& v : values_) {
            v = static_cast<float>(random.Range(-1.0, 1.0));
        }
    }
    // Blends the values at the eight corners of the cell around p. The corner weights sum to 1, so
    // the result cannot leave the range of the lattice values. In the middle of a cell each corner
    // counts 0.125.
    float operator()(const glm::vec3& p) const {
        const glm::vec3 cell = glm::floor(p);
        const glm::vec3 f = p - cell;
        // Smoothstep weights have zero slope at 0 and 1, so the noise shows no crease where cells
        // meet. For f = 0.25 the weight is 0.0625 * 2.5 = 0.156.
        const glm::vec3 w = f * f * (3.0f - 2.0f * f);
        float result = 0.0f;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::ivec3 o(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
            const float weight =
                (o.x ? w.x : 1.0f - w.x) * (o.y ? w.y : 1.0f - w.y) * (o.z ? w.z : 1.0f - w.z);
            result += weight * At(glm::ivec3(cell) + o);
        }
        return result;
    }

private:
    float At(const glm::ivec3& c) const {
        // The casts to unsigned make negative cells and overflowing products wrap in a defined
        // way. Distant cells may share one of the 512 values, which only repeats a height.
        const std::uint32_t h = (static_cast<std::uint32_t>(c.x) * 73856093u) ^
                                (static_cast<std::uint32_t>(c.y) * 19349663u) ^
                                (static_cast<std::uint32_t>(c.z) * 83492791u);
        return values_[h % values_.size()];
    }
    std::array<float, 512> values_{};
};

// Positions with three indices per triangle. Volume and Orient give meaningful answers only for a
// closed surface.
struct IndexedSurface {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> triangles;

    double Volume() const {
        double volume = 0.0;
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const glm::dvec3 a(positions[triangles[t]]), b(positions[triangles[t + 1]]),
                c(positions[triangles[t + 2]]);
            // Each term is six times the signed volume of the tetrahedron from the origin to the
            // triangle; on a closed surface the parts outside cancel.
            volume += glm::dot(a, glm::cross(b, c));
        }
        return volume / 6.0;
    }
    void Flip() {
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            std::swap(triangles[t + 1], triangles[t + 2]);
        }
    }
    // Wound so the enclosed volume is positive (outward) or negative (facing in).
    void Orient(bool outward) {
        // Flipping reverses every triangle at once, so the triangles must already be wound
        // consistently with each other.
        if ((Volume() > 0.0) != outward) {
            Flip();
        }
    }
    void Append(const IndexedSurface& other) {
        // The other surface's indices start at 0, so they move up by the number of positions held
        // before the insert. Nothing is welded between the two.
        const auto base = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), other.positions.begin(), other.positions.end());
        for (std::uint32_t index : other.triangles) {
            triangles.push_back(base + index);
        }
    }
};

// A cube's surface as a grid of n x n cells per side, with shared vertices along the edges;
// positions on [-1, 1]^3.
IndexedSurface CubeGrid(int n) {
    IndexedSurface surface;
    // Keyed by whole grid coordinates, so sides that meet at an edge find the same vertex without
    // comparing floats. For n = 2 this gives 26 vertices instead of 6 * 9 = 54.
    std::map<std::array<int, 3>, std::uint32_t> ids;
    auto vertex = [&](std::array<int, 3> g) {
        auto [it, added] = ids.try_emplace(g, static_cast<std::uint32_t>(surface.positions.size()));
        if (added) {
            surface.positions.emplace_back(2.0f * g[0] / n - 1.0f, 2.0f * g[1] / n - 1.0f,
                                           2.0f * g[2] / n - 1.0f);
        }
        return it->second;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    auto at = [&](int di, int dj) {
                        std::array<int, 3> g{};
                        // One coordinate is fixed at 0 or n, which maps to -1 or 1, while the
                        // other two run over the side.
                        g[axis] = side * n;
                        g[a] = i + di;
                        g[b] = j + dj;
                        return vertex(g);
                    };
                    const std::uint32_t q00 = at(0, 0), q10 = at(1, 0), q11 = at(1, 1),
                                        q01 = at(0, 1);
                    surface.triangles.insert(surface.triangles.end(),
                                             {q00, q10, q11, q00, q11, q01});
                }
            }
        }
    }
    // The sides were all wound alike in their own (a, b) axes, which faces half of them inward:
    // turn every triangle to face away from the cube's centre.
    for (std::size_t t = 0; t + 2 < surface.triangles.size(); t += 3) {
        const glm::vec3& p0 = surface.positions[surface.triangles[t]];
        const glm::vec3& p1 = surface.positions[surface.triangles[t + 1]];
        const glm::vec3& p2 = surface.positions[surface.triangles[t + 2]];
        // On a side of the cube the normal runs along one axis and the middle has -1 or 1 there,
        // so the sign of the dot product is clear.
        const glm::vec3 normal = glm::cross(p1 - p0, p2 - p0);
        const glm::vec3 mid = (p0 + p1 + p2) / 3.0f;
        if (glm::dot(normal, mid) < 0.0f) {
            std::swap(surface.triangles[t + 1], surface.triangles[t + 2]);
        }
    }
    return surface;
}

IndexedSurface Box(const glm::vec3& half) {
    // One cell per side gives the 8 corners and 12 triangles of a plain box. Scaling by positive
    // half-sizes keeps the outward winding.
    IndexedSurface surface = CubeGrid(1);
    for (glm::vec3& p : surface.positions) {
        p *= half;
    }
    return surface;
}

std::shared_ptr<Mesh> ToMesh(const IndexedSurface& surface, bool flatShaded, const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // Flat shading needs one normal per triangle, so corners are not shared and each triangle gets
    // three vertices of its own.
    if (flatShaded) {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> triangles;
        for (std::size_t t = 0; t + 2 < surface.triangles.size(); t += 3) {
            const glm::vec3 p[3] = {surface.positions[surface.triangles[t]],
                                    surface.positions[surface.triangles[t + 1]],
                                    surface.positions[surface.triangles[t + 2]]};
            const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
            // Box projection along the face's main axis.
            const glm::vec3 an = glm::abs(n);
            const int axis = an.x > an.y ? (an.x > an.z ? 0 : 2) : (an.y > an.z ? 1 : 2);
            for (const glm::vec3& q : p) {
                triangles.push_back(static_cast<std::uint32_t>(positions.size()));
                positions.push_back(q);
                normals.push_back(n);
                // The two axes other than the main one become the texture coordinates, in local
                // units: a face looking along x uses y and z.
                uvs.emplace_back(q[(axis + 1) % 3], q[(axis + 2) % 3]);
            }
        }
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
    // Smooth shading keeps the shared vertices so that normals can be averaged over them. No
    // texture coordinates are set on this path.
    mesh->SetVertices(surface.positions);
    mesh->SetTriangles(surface.triangles);
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace

// Sets only the sizes and the seed; lumpiness, subdivisions and shading keep their defaults. Each
// preset cavity stays below the 60 % limit that Rock applies, so none of them is shrunk.
RockShellOptions ShellBuilder::RockPreset(RockShape shape, std::uint32_t seed) {
    RockShellOptions options;
    options.seed = seed;
    switch (shape) {
        case RockShape::Square:
            options.outerSize = glm::vec3(2.0f, 1.9f, 2.0f);
            options.cavitySize = glm::vec3(0.8f);
            break;
        case RockShape::Tall:
            options.outerSize = glm::vec3(1.5f, 2.6f, 1.5f);
            options.cavitySize = glm::vec3(0.6f, 1.2f, 0.6f);
            break;
        case RockShape::Wide:
            options.outerSize = glm::vec3(2.7f, 1.5f, 1.7f);
            options.cavitySize = glm::vec3(1.2f, 0.6f, 0.6f);
            break;
    }
    return options;
}

std::shared_ptr<Mesh> ShellBuilder::Rock(const RockShellOptions& options) {
    // The lower bound keeps flat or negative sizes from giving a zero vector, which could not be
    // normalized below.
    const glm::vec3 half = glm::max(options.outerSize * 0.5f, glm::vec3(1e-3f));
    // The cavity may take at most 60 % of the half-size on each axis, which leaves room for a
    // wall.
    const glm::vec3 cavity = glm::clamp(options.cavitySize * 0.5f, glm::vec3(0.0f), half * 0.6f);
    const float lump = options.lumpiness * std::min({half.x, half.y, half.z});
    const LatticeNoise noise(options.seed);
    IndexedSurface outer = CubeGrid(std::max(options.subdivisions, 1));
    // Moves the sampling place with the seed. It is added for the coarse noise and subtracted for
    // the fine one, so their lattices do not line up.
    const glm::vec3 offset(static_cast<float>(options.seed % 97u) * 1.37f, 0.5f, 2.1f);
    for (glm::vec3& p : outer.positions) {
        // Round the cube towards a superellipsoid (|x|^4 + |y|^4 + |z|^4 = 1), then add lumps.
        const glm::vec3 q2 = p * p;
        // Never zero, since a point on the cube has one coordinate at -1 or 1. The middle of a
        // side has norm 1 and stays put; a corner has norm 3^0.25 = 1.316 and moves in to 0.76 on
        // each axis.
        const float norm = std::pow(q2.x * q2.x + q2.y * q2.y + q2.z * q2.z, 0.25f);
        const glm::vec3 onSurface = p / norm * half;
        const glm::vec3 direction = glm::normalize(onSurface);
        // The two shares sum to 1, so n stays in [-1, 1] and a lump moves the surface by at most
        // `lump`.
        const float n =
            0.65f * noise(onSurface * 1.6f + offset) + 0.35f * noise(onSurface * 3.7f - offset);
        p = onSurface + direction * (lump * n);
        // Keep a wall between the lumps and the cavity.
        const glm::vec3 limit = cavity + glm::vec3(0.15f * std::min({half.x, half.y, half.z}));
        // A point is too close only when it is inside the enlarged cavity box on all three axes.
        // Stepping along a fixed unit direction must leave that box in the end. For the Square
        // preset the limit is 0.4 + 0.15 * 0.95 = 0.5425 and a step is 0.0475.
        while (std::abs(p.x) < limit.x && std::abs(p.y) < limit.y && std::abs(p.z) < limit.z) {
            p += direction * (0.05f * std::min({half.x, half.y, half.z}));
        }
    }
    outer.Orient(true);
    // A cavity with no size on any one axis encloses nothing, so the rock is then left solid.
    if (cavity.x > 0.0f && cavity.y > 0.0f && cavity.z > 0.0f) {
        IndexedSurface hole = Box(cavity);
        hole.Orient(false);
        outer.Append(hole);
    }
    return ToMesh(outer, options.flatShaded, "Rock");
}

std::shared_ptr<Mesh> ShellBuilder::Egg(const EggShellOptions& options) {
    const int segments = std::max(options.segments, 3);
    const int rings = std::max(options.rings, 2);
    // Makes one closed egg surface: a pole vertex, rings - 1 rings of `segments` vertices, then
    // the other pole. The index arithmetic below depends on that order.
    auto lathe = [&](float height, float width) {
        IndexedSurface surface;
        surface.positions.emplace_back(0.0f, -0.5f * height, 0.0f);  // bottom pole
        for (int r = 1; r < rings; ++r) {
            const float theta = std::numbers::pi_v<float> * static_cast<float>(r) / rings;
            // Wider below the middle, narrower above: an egg, not an ellipsoid.
            const float radius = 0.5f * width * std::sin(theta) * (1.0f + 0.12f * std::cos(theta));
            // Theta runs from the bottom pole to the top one. At cos = 0.5 the height is a quarter
            // below the middle and the radius factor 1.06; mirrored above the middle it is 0.94.
            const float y = -0.5f * height * std::cos(theta);
            for (int s = 0; s < segments; ++s) {
                const float phi =
                    2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
                surface.positions.emplace_back(radius * std::cos(phi), y, radius * std::sin(phi));
            }
        }
        surface.positions.emplace_back(0.0f, 0.5f * height, 0.0f);  // top pole
        const auto ring = [&](int r, int s) {
            // Vertex 0 is the bottom pole, hence the 1. The modulo closes the ring: with 32
            // segments, ring(2, 32) is vertex 33, the same as ring(2, 0).
            return static_cast<std::uint32_t>(1 + (r - 1) * segments + (s % segments));
        };
        const auto top = static_cast<std::uint32_t>(surface.positions.size() - 1);
        for (int s = 0; s < segments; ++s) {
            // The pole fans and the bands between rings run along their shared edges in opposite
            // directions. This keeps the whole surface consistently wound, so Orient can turn it
            // as one.
            surface.triangles.insert(surface.triangles.end(), {0u, ring(1, s + 1), ring(1, s)});
            surface.triangles.insert(surface.triangles.end(),
                                     {top, ring(rings - 1, s), ring(rings - 1, s + 1)});
            for (int r = 1; r + 1 < rings; ++r) {
                surface.triangles.insert(surface.triangles.end(),
                                         {ring(r, s), ring(r, s + 1), ring(r + 1, s + 1)});
                surface.triangles.insert(surface.triangles.end(),
                                         {ring(r, s), ring(r + 1, s + 1), ring(r + 1, s)});
            }
        }
        return surface;
    };
    IndexedSurface outer = lathe(options.height, options.width);
    outer.Orient(true);
    // The cap at 45 % of the smaller size leaves the inner egg at least a tenth of that size. With
    // the defaults the inner egg is 1.28 high and 0.88 wide.
    const float t =
        std::clamp(options.thickness, 0.0f, 0.45f * std::min(options.height, options.width));
    if (t > 0.0f) {
        IndexedSurface inner = lathe(options.height - 2.0f * t, options.width - 2.0f * t);
        inner.Orient(false);
        outer.Append(inner);
    }
    // The two surfaces share no vertices, so smoothing does not mix outer normals with inner ones.
    return ToMesh(outer, false, "Egg");
}

}  // namespace Engine
