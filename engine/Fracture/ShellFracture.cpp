/*
 * Breaks a closed mesh into fragments and offers two checks on such meshes. Split welds the mesh
 * into a Solid, picks seed points inside the material, and clips one copy of the solid per seed
 * against the planes halfway to the other seeds. Each separate part left over becomes a fragment
 * centred on its own centroid. Deeper levels run Split again on the fragment meshes with seeds
 * mixed from the parent's, so the whole tree follows from one seed.
 */
#include "engine/Fracture/ShellFracture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/Core/Log.h"
#include "engine/Fracture/Pcg.h"
#include "engine/Fracture/Solid.h"

namespace Engine {

using namespace FractureDetail;

namespace {

double Extent(const Mesh& mesh) {
    // The tolerances of the split scale with this size; the small floor keeps them above zero for
    // a mesh without extent.
    const glm::vec3 size = mesh.bounds().size();
    return std::max({static_cast<double>(size.x), static_cast<double>(size.y),
                     static_cast<double>(size.z), 1e-9});
}

// Seeds spread through the material: each is the best of a few random inside points (the one
// farthest from the seeds so far), which keeps cells of similar size.
std::vector<glm::dvec3> SeedPoints(const Solid& solid, int count, Pcg& random) {
    glm::dvec3 min, max;
    solid.Bounds(min, max);
    std::vector<glm::dvec3> seeds;
    constexpr int kCandidates = 6;
    // Bounds the work when the material fills little of its box. For 8 pieces it allows 4200
    // samples in all, and fewer seeds than wanted may come back.
    const int maxTries = 400 * count + 1000;
    int tries = 0;
    while (static_cast<int>(seeds.size()) < count && tries < maxTries) {
        glm::dvec3 best(0.0);
        double bestDistance = -1.0;
        // Every sample uses up a try, but only points inside the material count as candidates.
        for (int c = 0; c < kCandidates && tries < maxTries; ++tries) {
            const glm::dvec3 p(random.Range(min.x, max.x), random.Range(min.y, max.y),
                               random.Range(min.z, max.z));
            // The winding is about 1 in the material and about 0 both outside and in a cavity,
            // where the inward surface cancels the outer one.
            if (solid.Winding(p) < 0.5) {
                continue;
            }
            ++c;
            double nearest = std::numeric_limits<double>::infinity();
            for (const glm::dvec3& s : seeds) {
                nearest = std::min(nearest, glm::length(p - s));
            }
            // For the first seed the nearest distance is infinite, so the first candidate is
            // taken.
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = p;
            }
        }
        // The tries ran out before any candidate was found.
        if (bestDistance < 0.0) {
            break;
        }
        seeds.push_back(best);
    }
    return seeds;
}

Fragment MakeFragment(const Solid& part) {
    Fragment fragment;
    const glm::dvec3 center = part.Centroid();
    // The mesh is stored relative to the centroid, so `center` is the offset that puts it back in
    // the space of the shell.
    fragment.mesh = part.ToMesh(center);
    fragment.center = glm::vec3(center);
    fragment.volume = static_cast<float>(part.SignedVolume());
    return fragment;
}

FragmentList SplitSolid(const Solid& whole, double extent, int pieces, std::uint32_t seed) {
    FragmentList fragments;
    Pcg random(seed);
    const std::vector<glm::dvec3> seeds = SeedPoints(whole, std::max(pieces, 1), random);
    // One cell has no neighbour to be cut from, so the whole solid is passed on as a single
    // fragment.
    if (seeds.size() < 2) {
        if (!whole.empty()) {
            fragments.push_back(MakeFragment(whole));
        }
        return fragments;
    }
    const double epsilon = 1e-7 * extent;
    // Both limits follow the size of the whole: for an extent of 2 they are 2e-7 in length and
    // 8e-9 in volume.
    const double minimumVolume = 1e-9 * extent * extent * extent;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Nearest neighbours first: they cut away the most, so later planes touch less.
        std::vector<std::size_t> others;
        for (std::size_t j = 0; j < seeds.size(); ++j) {
            if (j != i) {
                others.push_back(j);
            }
        }
        std::sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
            return glm::length(seeds[a] - seeds[i]) < glm::length(seeds[b] - seeds[i]);
        });
        Solid cell = whole;
        for (std::size_t j : others) {
            // The plane halfway between two seeds, facing the other seed. For seeds at x = 0 and x
            // = 4 the normal is +x and the offset 2, so this cell keeps x <= 2.
            const glm::dvec3 normal = glm::normalize(seeds[j] - seeds[i]);
            const double offset = glm::dot(normal, 0.5 * (seeds[i] + seeds[j]));
            cell.Clip(Plane{normal, offset}, epsilon);
            if (cell.empty()) {
                break;
            }
        }
        // A cell can reach across a hollow or a notch and fall into several parts. Scraps below
        // the minimum volume are dropped.
        for (const Solid& part : cell.Components()) {
            if (part.SignedVolume() > minimumVolume) {
                fragments.push_back(MakeFragment(part));
            }
        }
    }
    return fragments;
}

void AddLevels(FragmentList& fragments, int depth, int pieces, std::uint32_t seed) {
    if (depth <= 0) {
        return;
    }
    // Split calls back into this function with one level less, so the recursion ends at depth 0.
    // With 8 pieces, 4 below and depth 2, one part per cell gives 8 * 4 * 4 = 128 smallest pieces.
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        Fragment& fragment = fragments[i];
        ShellFractureOptions below;
        below.pieces = pieces;
        below.piecesBelow = pieces;
        // A seed for each index keeps neighbouring fragments from all breaking after the same
        // random sequence.
        below.seed = MixSeed(seed, static_cast<std::uint32_t>(i + 1));
        below.depth = depth - 1;
        // The fragment's mesh is already centred, so the centres of its pieces are relative to the
        // fragment and not to the shell.
        fragment.pieces =
            std::make_shared<const FragmentList>(ShellFracture::Split(*fragment.mesh, below));
    }
}

}  // namespace

FragmentList ShellFracture::Split(const Mesh& shell, const ShellFractureOptions& options) {
    const double extent = Extent(shell);
    // Welding gives corners at the same place one vertex, even if the mesh stores them apart for
    // flat shading. Without it Clip would take every such edge for an open one.
    const Solid whole = Solid::FromMesh(shell, 1e-6 * extent);
    if (whole.empty()) {
        Log::Warning("ShellFracture: mesh '{}' has no triangles to split", shell.name);
        return {};
    }
    FragmentList fragments = SplitSolid(whole, extent, options.pieces, options.seed);
    AddLevels(fragments, options.depth, options.piecesBelow, options.seed);
    return fragments;
}

double ShellFracture::SignedVolume(const Mesh& mesh) {
    double volume = 0.0;
    const auto& v = mesh.vertices();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& indices = mesh.GetTriangles(sub);
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            // Triangles with an index out of range are skipped, as in Solid::FromMesh. A unit cube
            // gives 1, and with an inward cube of side 0.5 inside it 1 - 0.125 = 0.875.
            if (indices[t] >= v.size() || indices[t + 1] >= v.size() ||
                indices[t + 2] >= v.size()) {
                continue;
            }
            const glm::dvec3 a(v[indices[t]]), b(v[indices[t + 1]]), c(v[indices[t + 2]]);
            volume += glm::dot(a, glm::cross(b, c));
        }
    }
    return volume / 6.0;
}

int ShellFracture::OpenEdgeCount(const Mesh& mesh, float tolerance) {
    const Solid solid = Solid::FromMesh(mesh, tolerance);
    std::map<std::pair<int, int>, int> balance;
    for (const Face& face : solid.faces) {
        for (std::size_t i = 0, k = face.corners.size(); i < k; ++i) {
            const int a = face.corners[i].vertex, b = face.corners[(i + 1) % k].vertex;
            // Both directions of an edge share one entry, counted +1 one way and -1 the other, so
            // a properly matched pair ends at 0. A lone triangle leaves three entries off balance
            // and gives 3.
            balance[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
        }
    }
    int open = 0;
    for (const auto& [edge, count] : balance) {
        open += std::abs(count);
    }
    return open;
}

}  // namespace Engine
