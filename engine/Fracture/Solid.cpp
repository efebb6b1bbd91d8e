/*
 * Holds a closed surface as polygons over welded positions, and cuts, measures and separates it.
 * FromMesh welds a mesh into this form, Clip cuts it by planes one after another, Components
 * splits the remains, and ToMesh turns a part back into triangles. Corners carry their own normal
 * and texture coordinates while positions are shared, so connectivity is judged by vertex index
 * alone. Clip leaves unused positions behind, so the other methods reach positions through the
 * faces; Components packs them again. Sub-mesh 0 holds the original outside and sub-mesh 1 the cut
 * surfaces.
 */
#include "engine/Fracture/Solid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/Fracture/CapTriangulator.h"
#include "engine/Render/Mesh.h"

namespace Engine::FractureDetail {
namespace {

std::uint64_t EdgeKey(int a, int b) {
    // The key is directed: (a, b) and (b, a) differ. Going through 32-bit unsigned first keeps a
    // sign from spreading into the other half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

glm::dvec3 FaceNormal(const Solid& solid, const Face& face) {
    // Newell's method: robust for any planar polygon.
    glm::dvec3 n(0.0);
    for (std::size_t i = 0, k = face.corners.size(); i < k; ++i) {
        const glm::dvec3& a = solid.positions[face.corners[i].vertex];
        const glm::dvec3& b = solid.positions[face.corners[(i + 1) % k].vertex];
        n += glm::cross(a, b);
    }
    // Not normalized: the length is twice the polygon's area, and Clip uses only the direction.
    return n;
}

// Two perpendicular unit vectors with cross(u, v) = n.
void PlaneBasis(const glm::dvec3& n, glm::dvec3& u, glm::dvec3& v) {
    // The helper must not be nearly parallel to n. If |n.x| is 0.6 or more, |n.y| of a unit vector
    // is at most 0.8, so the y axis is far enough away.
    const glm::dvec3 helper = std::abs(n.x) < 0.6 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    u = glm::normalize(glm::cross(helper, n));
    v = glm::cross(n, u);
}

}  // namespace

Solid Solid::FromMesh(const Mesh& mesh, double weldTolerance) {
    Solid solid;
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    // Keeps the division below defined for a tolerance of zero.
    const double cell = std::max(weldTolerance, 1e-12);
    std::map<std::array<long long, 3>, int> welded;
    std::vector<int> remap(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::dvec3 p(vertices[i]);
        // Vertices that round to the same grid point become one, at the position of the first.
        // With a cell of 0.001, x = 0.9998 and x = 1.0002 both give 1000.
        const std::array<long long, 3> key = {std::llround(p.x / cell), std::llround(p.y / cell),
                                              std::llround(p.z / cell)};
        auto [it, added] = welded.try_emplace(key, static_cast<int>(solid.positions.size()));
        if (added) {
            solid.positions.push_back(p);
        }
        remap[i] = it->second;
    }
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& indices = mesh.GetTriangles(sub);
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t idx[3] = {indices[t], indices[t + 1], indices[t + 2]};
            if (idx[0] >= vertices.size() || idx[1] >= vertices.size() ||
                idx[2] >= vertices.size()) {
                continue;
            }
            Face face;
            // Any sub-mesh after the first is folded into 1, the one for cut surfaces, so a
            // fragment that is split again keeps its two groups.
            face.subMesh = sub == 0 ? 0 : 1;
            // Taken from the unwelded vertices and used only for corners that have no normal in
            // the mesh.
            const glm::vec3 flat = glm::cross(vertices[idx[1]] - vertices[idx[0]],
                                              vertices[idx[2]] - vertices[idx[0]]);
            for (std::uint32_t k : idx) {
                Corner c;
                c.vertex = remap[k];
                c.normal = k < normals.size() ? normals[k]
                                              : (glm::length(flat) > 0 ? glm::normalize(flat)
                                                                       : glm::vec3(0, 1, 0));
                c.uv = k < uvs.size() ? uvs[k] : glm::vec2(0.0f);
                face.corners.push_back(c);
            }
            // Triangles that welded to a line or a point carry nothing.
            if (face.corners[0].vertex != face.corners[1].vertex &&
                face.corners[1].vertex != face.corners[2].vertex &&
                face.corners[2].vertex != face.corners[0].vertex) {
                solid.faces.push_back(std::move(face));
            }
        }
    }
    return solid;
}

// Keeps the side where dot(normal, p) <= offset and closes the cut with a cap. Returns false when
// nothing lies beyond the plane and the solid is unchanged. The surface must be closed beforehand,
// since the cap is found from edges left without a partner.
bool Solid::Clip(const Plane& plane, double epsilon) {
    // Side of every position: -1 kept, 0 on the plane, +1 cut away.
    std::vector<double> distance(positions.size());
    std::vector<int> side(positions.size());
    bool anyOut = false, anyIn = false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        distance[i] = glm::dot(plane.normal, positions[i]) - plane.offset;
        // The band of epsilon counts points almost on the plane as on it, which avoids sliver
        // faces and cut points right beside existing vertices.
        side[i] = distance[i] > epsilon ? 1 : (distance[i] < -epsilon ? -1 : 0);
    }
    // Goes through the faces because positions left over from earlier cuts may lie on either side
    // without belonging to the surface.
    for (const Face& face : faces) {
        for (const Corner& c : face.corners) {
            anyOut = anyOut || side[c.vertex] > 0;
            anyIn = anyIn || side[c.vertex] < 0;
        }
    }
    if (!anyOut) {
        return false;
    }
    // What remains is at most faces lying in the plane, which enclose nothing.
    if (!anyIn) {
        faces.clear();
        return true;
    }

    // Cut points, shared by the two faces of an edge.
    std::unordered_map<std::uint64_t, int> cuts;
    auto cutVertex = [&](int a, int b) {
        // Ordering the ends gives both faces the same key and the same result, though they walk
        // the edge in opposite directions. This keeps the cut surface free of cracks.
        const int lo = std::min(a, b), hi = std::max(a, b);
        auto [it, added] = cuts.try_emplace(EdgeKey(lo, hi), 0);
        if (added) {
            // With distances -1 at lo and 3 at hi, t is -1 / (-1 - 3) = 0.25, a quarter of the way
            // from lo.
            const double t = distance[lo] / (distance[lo] - distance[hi]);
            positions.push_back(positions[lo] + (positions[hi] - positions[lo]) * t);
            // `distance` and `side` must grow together with `positions`, as the code below looks
            // up new vertices in them too. A cut point is on the plane by definition.
            distance.push_back(0.0);
            side.push_back(0);
            it->second = static_cast<int>(positions.size()) - 1;
        }
        return it->second;
    };

    std::vector<Face> kept;
    kept.reserve(faces.size());
    for (Face& face : faces) {
        bool out = false, in = false;
        for (const Corner& c : face.corners) {
            out = out || side[c.vertex] > 0;
            in = in || side[c.vertex] < 0;
        }
        if (!out) {
            // A face lying in the plane and facing out of the kept side is replaced by the cap.
            if (!in && glm::dot(FaceNormal(*this, face), plane.normal) > 0.0) {
                continue;
            }
            kept.push_back(std::move(face));
            continue;
        }
        // The face is wholly beyond the plane, or touches it only with some corners.
        if (!in) {
            continue;
        }
        Face clipped;
        clipped.subMesh = face.subMesh;
        const std::size_t k = face.corners.size();
        // Walks the polygon and emits each corner that is not cut away, plus a new corner wherever
        // an edge crosses. A triangle with one corner beyond the plane becomes a quad: two old
        // corners and two cut points.
        for (std::size_t i = 0; i < k; ++i) {
            const Corner& c0 = face.corners[i];
            const Corner& c1 = face.corners[(i + 1) % k];
            const int s0 = side[c0.vertex], s1 = side[c1.vertex];
            if (s0 <= 0) {
                clipped.corners.push_back(c0);
            }
            // An edge that ends on the plane is no crossing, because that corner is emitted
            // itself; a cut point there would double it.
            if ((s0 < 0 && s1 > 0) || (s0 > 0 && s1 < 0)) {
                // Normal and texture coordinates are blended per face, so hard edges and texture
                // seams survive the cut, while the position comes from the shared cut vertex.
                const float t = static_cast<float>(distance[c0.vertex] /
                                                   (distance[c0.vertex] - distance[c1.vertex]));
                clipped.corners.push_back(Corner{cutVertex(c0.vertex, c1.vertex),
                                                 glm::mix(c0.normal, c1.normal, t),
                                                 glm::mix(c0.uv, c1.uv, t)});
            }
        }
        if (clipped.corners.size() >= 3) {
            kept.push_back(std::move(clipped));
        }
    }
    faces = std::move(kept);

    // Open edges on the plane bound the cut; the cap runs along them the other way.
    std::unordered_map<std::uint64_t, int> directed;
    for (const Face& face : faces) {
        for (std::size_t i = 0, k = face.corners.size(); i < k; ++i) {
            ++directed[EdgeKey(face.corners[i].vertex, face.corners[(i + 1) % k].vertex)];
        }
    }
    struct CapEdge {
        int from, to;
        bool used = false;
    };
    std::vector<CapEdge> capEdges;
    for (const Face& face : faces) {
        for (std::size_t i = 0, k = face.corners.size(); i < k; ++i) {
            const int a = face.corners[i].vertex, b = face.corners[(i + 1) % k].vertex;
            // Both ends must be on the plane and no face may run back along the edge. If a kept
            // face has 5 to 9 and none has 9 to 5, the cap needs the edge 9 to 5.
            if (side[a] == 0 && side[b] == 0 && !directed.contains(EdgeKey(b, a))) {
                capEdges.push_back({b, a});
            }
        }
    }
    if (capEdges.empty()) {
        return true;
    }
    glm::dvec3 u, v;
    // Since cross(u, v) is the plane normal, a counter-clockwise turn in these flat coordinates is
    // also one around the normal, which points out of the kept side.
    PlaneBasis(plane.normal, u, v);
    auto flat = [&](int vertex) {
        return glm::dvec2(glm::dot(positions[vertex], u), glm::dot(positions[vertex], v));
    };
    // Maps a vertex to the edges that start there; there is more than one where outlines touch.
    std::unordered_map<int, std::vector<int>> outgoing;
    for (std::size_t e = 0; e < capEdges.size(); ++e) {
        outgoing[capEdges[e].from].push_back(static_cast<int>(e));
    }
    std::vector<CapLoop> loops;
    // Chains the edges into closed outlines. Each edge is marked as used when taken, so it belongs
    // to at most one outline and a failed chain is not tried again.
    for (std::size_t start = 0; start < capEdges.size(); ++start) {
        if (capEdges[start].used) {
            continue;
        }
        CapLoop loop;
        capEdges[start].used = true;
        const int first = capEdges[start].from;
        int current = capEdges[start].to;
        glm::dvec2 heading = flat(current) - flat(first);
        loop.ids.push_back(first);
        bool closed = false;
        // An outline cannot have more vertices than there are edges, which bounds the walk.
        while (loop.ids.size() <= capEdges.size()) {
            if (current == first) {
                closed = true;
                break;
            }
            // Where loops touch at a point, the sharpest left turn keeps to one region.
            int best = -1;
            double bestTurn = -std::numeric_limits<double>::infinity();
            for (int e : outgoing[current]) {
                if (capEdges[e].used) {
                    continue;
                }
                const glm::dvec2 d = flat(capEdges[e].to) - flat(current);
                // The signed angle from the current heading to the candidate, positive to the
                // left. Going along (1, 0), an edge along (0, 1) scores +90 degrees and wins over
                // straight on with 0.
                const double turn = std::atan2(heading.x * d.y - heading.y * d.x,
                                               heading.x * d.x + heading.y * d.y);
                if (turn > bestTurn) {
                    bestTurn = turn;
                    best = e;
                }
            }
            // No unused edge leads on, so the chain stays open and is dropped below.
            if (best < 0) {
                break;
            }
            capEdges[best].used = true;
            loop.ids.push_back(current);
            heading = flat(capEdges[best].to) - flat(current);
            current = capEdges[best].to;
        }
        if (closed && loop.ids.size() >= 3) {
            for (int id : loop.ids) {
                loop.points.push_back(flat(id));
            }
            loops.push_back(std::move(loop));
        }
    }
    const glm::vec3 capNormal(plane.normal);
    const auto capTriangles = TriangulateCap(loops);
    for (const auto& triangle : capTriangles) {
        if (triangle[0] == triangle[1] || triangle[1] == triangle[2] ||
            triangle[2] == triangle[0]) {
            continue;  // where a bridge doubles back
        }
        Face cap;
        // Cap faces join the cut surfaces and share the outline's vertex indices, which closes the
        // solid for the next Clip.
        cap.subMesh = 1;
        for (int id : triangle) {
            const glm::dvec2 p = flat(id);
            // The flat coordinates serve as texture coordinates, so the texture scale on a cut
            // follows the mesh's own units.
            cap.corners.push_back(Corner{id, capNormal, glm::vec2(p)});
        }
        faces.push_back(std::move(cap));
    }
    return true;
}

double Solid::SignedVolume() const {
    double volume = 0.0;
    for (const Face& face : faces) {
        // Fans each polygon from its first corner and sums the tetrahedra to the origin. Cavities
        // face inward and so subtract their volume.
        const glm::dvec3& a = positions[face.corners[0].vertex];
        for (std::size_t i = 1; i + 1 < face.corners.size(); ++i) {
            volume += glm::dot(a, glm::cross(positions[face.corners[i].vertex],
                                             positions[face.corners[i + 1].vertex]));
        }
    }
    return volume / 6.0;
}

glm::dvec3 Solid::Centroid() const {
    double volume = 0.0;
    glm::dvec3 sum(0.0);
    for (const Face& face : faces) {
        const glm::dvec3& a = positions[face.corners[0].vertex];
        for (std::size_t i = 1; i + 1 < face.corners.size(); ++i) {
            const glm::dvec3& b = positions[face.corners[i].vertex];
            const glm::dvec3& c = positions[face.corners[i + 1].vertex];
            const double v = glm::dot(a, glm::cross(b, c));
            volume += v;
            // The tetrahedron from the origin to a, b, c has its centroid at (a + b + c) / 4. The
            // 4 is divided out at the end, and v, six times the volume, stands in both sums, so
            // the 6 cancels.
            sum += v * (a + b + c);
        }
    }
    // Without volume the division is meaningless, so the middle of the bounds is used instead.
    if (std::abs(volume) < 1e-300) {
        glm::dvec3 min, max;
        Bounds(min, max);
        return 0.5 * (min + max);
    }
    return sum / (4.0 * volume);
}

// Adds up the signed solid angles of all triangles as seen from the point, as a share of the full
// sphere: 1 inside an outward surface, 0 outside. In a cavity the two surfaces give 1 - 1 = 0.
double Solid::Winding(const glm::dvec3& point) const {
    double total = 0.0;
    for (const Face& face : faces) {
        const glm::dvec3 a = positions[face.corners[0].vertex] - point;
        for (std::size_t i = 1; i + 1 < face.corners.size(); ++i) {
            const glm::dvec3 b = positions[face.corners[i].vertex] - point;
            const glm::dvec3 c = positions[face.corners[i + 1].vertex] - point;
            const double la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
            // Solid angle of the triangle (Van Oosterom and Strackee).
            const double numerator = glm::dot(a, glm::cross(b, c));
            const double denominator =
                la * lb * lc + glm::dot(a, b) * lc + glm::dot(a, c) * lb + glm::dot(b, c) * la;
            // Using atan2 keeps the right angle when the denominator is negative, as happens for a
            // triangle that fills a large part of the view.
            total += 2.0 * std::atan2(numerator, denominator);
        }
    }
    return total / (4.0 * 3.14159265358979323846);
}

// Splits the solid into pieces of surface that share no vertex, then gives each cavity back to the
// part around it. That second step is needed because a cavity wall is not connected to the outer
// wall.
std::vector<Solid> Solid::Components() const {
    std::vector<int> parent(positions.size());
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = static_cast<int>(i);
    }
    auto find = [&](int x) {
        while (parent[x] != x) {
            // Shortens the path to the root while walking it, which keeps later lookups quick.
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    };
    for (const Face& face : faces) {
        for (const Corner& c : face.corners) {
            // All corners of a face belong together, so each is joined with the first; faces
            // connect through the vertices they share.
            const int a = find(face.corners[0].vertex), b = find(c.vertex);
            if (a != b) {
                parent[b] = a;
            }
        }
    }
    std::map<int, std::size_t> groupOf;
    std::vector<Solid> parts;
    for (const Face& face : faces) {
        const int root = find(face.corners[0].vertex);
        // Parts are numbered in the order their first face appears, so the result does not depend
        // on which vertex became a root.
        auto [it, added] = groupOf.try_emplace(root, parts.size());
        if (added) {
            parts.emplace_back();
        }
        parts[it->second].faces.push_back(face);
    }
    // Each part gets its own compact positions.
    for (Solid& part : parts) {
        std::unordered_map<int, int> local;
        for (Face& face : part.faces) {
            for (Corner& c : face.corners) {
                auto [it, added] =
                    local.try_emplace(c.vertex, static_cast<int>(part.positions.size()));
                if (added) {
                    part.positions.push_back(positions[c.vertex]);
                }
                c.vertex = it->second;
            }
        }
    }
    // A lone part has nothing to be matched with and is returned whatever its facing.
    if (parts.size() < 2) {
        return parts;
    }
    // Inward-facing parts (cavities) join the smallest outward part around them.
    std::vector<double> volumes;
    for (const Solid& part : parts) {
        volumes.push_back(part.SignedVolume());
    }
    std::vector<Solid> result;
    // Index of each outward part in `result`, or -1 for an inward one.
    std::vector<int> resultOf(parts.size(), -1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (volumes[i] > 0.0) {
            resultOf[i] = static_cast<int>(result.size());
            result.push_back(parts[i]);
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (volumes[i] > 0.0) {
            continue;
        }
        int owner = -1;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            // One point of the cavity is enough to test, as surfaces that do not cross lie wholly
            // inside or outside each other. With parts nested, the smallest one around it is the
            // one it hollows out.
            if (volumes[j] > 0.0 && parts[j].Winding(parts[i].positions.front()) > 0.5 &&
                (owner < 0 || volumes[j] < volumes[owner])) {
                owner = static_cast<int>(j);
            }
        }
        if (owner < 0) {
            continue;  // an inside-out scrap with nothing around it: no material
        }
        // This reference stays valid because `result` no longer grows in this loop.
        Solid& target = result[resultOf[owner]];
        const int base = static_cast<int>(target.positions.size());
        target.positions.insert(target.positions.end(), parts[i].positions.begin(),
                                parts[i].positions.end());
        for (Face face : parts[i].faces) {
            for (Corner& c : face.corners) {
                c.vertex += base;
            }
            target.faces.push_back(std::move(face));
        }
    }
    return result;
}

void Solid::Bounds(glm::dvec3& min, glm::dvec3& max) const {
    // Starts inverted, so the first corner sets both ends. A solid without faces leaves min at
    // +infinity and max at -infinity.
    min = glm::dvec3(std::numeric_limits<double>::infinity());
    max = -min;
    for (const Face& face : faces) {
        for (const Corner& c : face.corners) {
            min = glm::min(min, positions[c.vertex]);
            max = glm::max(max, positions[c.vertex]);
        }
    }
}

std::shared_ptr<Mesh> Solid::ToMesh(const glm::dvec3& origin) const {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles[2];
    // Corners with the same position and attributes share a vertex.
    struct Key {
        // The byte comparison needs a struct without padding, which holds while all members are
        // made of 4-byte values. Its order has no meaning, but equal bytes always give the same
        // vertex.
        int vertex;
        glm::vec3 normal;
        glm::vec2 uv;
        bool operator<(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) < 0; }
    };
    std::map<Key, std::uint32_t> shared;
    for (const Face& face : faces) {
        std::vector<std::uint32_t> ids;
        for (const Corner& c : face.corners) {
            Key key{};
            key.vertex = c.vertex;
            key.normal = c.normal;
            key.uv = c.uv;
            auto [it, added] = shared.try_emplace(key, static_cast<std::uint32_t>(vertices.size()));
            if (added) {
                // The origin is subtracted in double and only then narrowed, so small fragments
                // far from the shell's origin lose less precision.
                vertices.push_back(glm::vec3(positions[c.vertex] - origin));
                const float length = glm::length(c.normal);
                // Blending in Clip shortens normals: halfway between two perpendicular unit
                // normals the length is 0.707. They are brought back to unit length here, with up
                // as the fallback for a zero one.
                normals.push_back(length > 0.0f ? c.normal / length : glm::vec3(0, 1, 0));
                uvs.push_back(c.uv);
            }
            ids.push_back(it->second);
        }
        // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3). It fits these
        // faces because a triangle clipped by planes stays convex.
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            triangles[face.subMesh].insert(triangles[face.subMesh].end(),
                                           {ids[0], ids[i], ids[i + 1]});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uvs));
    // The second sub-mesh is created only when there are cut faces. The outside keeps slot 0 even
    // if it is empty, so FromMesh can tell the two apart again.
    mesh->SetSubMeshCount(triangles[1].empty() ? 1 : 2);
    mesh->SetTriangles(std::move(triangles[0]), 0);
    if (!triangles[1].empty()) {
        mesh->SetTriangles(std::move(triangles[1]), 1);
    }
    return mesh;
}

}  // namespace Engine::FractureDetail
