/*
 * Tests the geometry behind fracturing without any world or physics: triangulating the flat caps
 * of a cut, building closed shells, and splitting shells into closed fragments. Correctness is
 * mostly judged by measures that hold for any shape, such as zero open edges, positive signed
 * volume, and volumes or areas that add up to the whole. A shared list of shells feeds both the
 * builder test and the splitting test, so a new shape added there is covered by both.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Fracture/CapTriangulator.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Fracture/ShellFracture.h"

using namespace Engine;

namespace {

// Signed area by the cross product of two edges: positive when the corners run counter-clockwise,
// negative when clockwise. For (0,0), (4,0), (4,4) it is 0.5 * 16 = 8.
double TriangleArea(const std::vector<glm::dvec2>& p, const std::array<int, 3>& t) {
    const glm::dvec2 a = p[t[0]], b = p[t[1]], c = p[t[2]];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Caps of cut shells are outlines with holes (a rock's wall around the cavity); the triangles
// must cover exactly the region, counter-clockwise.
TEST(CapTriangulatorTest, CoversOutlinesMinusHoles) {
    using FractureDetail::CapLoop;
    std::vector<glm::dvec2> all;
    // Gives each point an id equal to its index in the shared list, counted across all loops and
    // cases. The triangles returned later hold these ids, so they can be looked up in that list
    // directly.
    auto loop = [&](std::vector<glm::dvec2> points) {
        CapLoop l;
        for (const auto& p : points) {
            l.points.push_back(p);
            l.ids.push_back(static_cast<int>(all.size()));
            all.push_back(p);
        }
        return l;
    };
    struct Case {
        const char* name;
        std::vector<CapLoop> loops;
        double area;
    };
    all.clear();
    std::vector<Case> cases;
    // A 4x4 square with a 2x2 hole; an L shape; two outlines, one with two holes; collinear
    // points along an edge (from cuts through a flat face).
    cases.push_back(
        {"square with hole",
         {loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), loop({{1, 1}, {1, 3}, {3, 3}, {3, 1}})},
         12.0});
    // A 3x1 bar plus a 1x2 upright: 3 + 2 = 5.
    cases.push_back({"L shape", {loop({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}})}, 5.0});
    // A 6x2 rectangle loses two 1x1 holes, and the separate triangle adds 0.5, giving 10.5. Each
    // hole has to be matched to the outline that contains it.
    cases.push_back(
        {"two outlines, two holes",
         {loop({{10, 0}, {16, 0}, {16, 2}, {10, 2}}),
          loop({{11, 0.5}, {11, 1.5}, {12, 1.5}, {12, 0.5}}),
          loop({{14, 0.5}, {14, 1.5}, {15, 1.5}, {15, 0.5}}), loop({{20, 0}, {21, 0}, {21, 1}})},
         12.0 - 2.0 + 0.5});
    cases.push_back({"collinear", {loop({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}})}, 3.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto triangles = FractureDetail::TriangulateCap(c.loops);
        double area = 0.0;
        for (const auto& t : triangles) {
            const double a = TriangleArea(all, t);
            // Strictly positive rules out flipped triangles and also flat ones, which the
            // collinear case could easily produce. Together with the exact total this excludes
            // overlaps and gaps that would otherwise cancel out.
            EXPECT_GT(a, 0.0);
            area += a;
        }
        EXPECT_NEAR(area, c.area, 1e-9);
    }
}

struct ShellCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    int pieces;
};

// Mixes hollow rocks of different proportions, an egg and a solid block, each with its own piece
// count. The zero cavity size makes the last one solid, so its cuts have no holes.
std::vector<ShellCase> Shells() {
    RockShellOptions cube;
    cube.outerSize = glm::vec3(2.0f);
    cube.cavitySize = glm::vec3(0.0f);
    cube.lumpiness = 0.0f;
    cube.subdivisions = 1;
    return {
        {"rock square", ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 3)), 10},
        {"rock tall", ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Tall, 4)), 8},
        {"rock wide", ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Wide, 5)), 12},
        {"egg", ShellBuilder::Egg({}), 9},
        {"plain block", ShellBuilder::Rock(cube), 5},
    };
}

TEST(ShellBuilderTest, ShellsAreClosedWithTheirCavityFacingIn) {
    for (const ShellCase& c : Shells()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellFracture::OpenEdgeCount(*c.mesh), 0);
        // The sign depends on the winding, so a shell turned inside out would give a negative
        // volume.
        EXPECT_GT(ShellFracture::SignedVolume(*c.mesh), 0.0);
    }
    // The plain block (no lumps, no cavity) is a 2x2x2 box rounded to a superellipsoid.
    RockShellOptions solid;
    solid.lumpiness = 0.0f;
    solid.cavitySize = glm::vec3(0.0f);
    RockShellOptions hollow = solid;
    hollow.cavitySize = glm::vec3(0.8f);
    const double full = ShellFracture::SignedVolume(*ShellBuilder::Rock(solid));
    const double withHole = ShellFracture::SignedVolume(*ShellBuilder::Rock(hollow));
    // The cavity takes away exactly 0.8 cubed, or 0.512. The tight tolerance holds because both
    // shells have the same outer surface, whose grid error cancels in the difference.
    EXPECT_NEAR(full - withHole, 0.8 * 0.8 * 0.8, 1e-4);
    // The superellipsoid |x|^4+|y|^4+|z|^4 <= 1 has volume about 6.7 (grid error a few percent).
    EXPECT_NEAR(full, 6.7, 0.3);
}

TEST(ShellFractureTest, FragmentsAreClosedAndTheirVolumesAddUpToTheShell) {
    for (const ShellCase& c : Shells()) {
        SCOPED_TRACE(c.name);
        const double shellVolume = ShellFracture::SignedVolume(*c.mesh);
        const FragmentList fragments = ShellFracture::Split(*c.mesh, {c.pieces, 77u});
        ASSERT_GE(static_cast<int>(fragments.size()), c.pieces);
        double sum = 0.0;
        const Bounds bounds = c.mesh->bounds();
        for (const Fragment& f : fragments) {
            EXPECT_EQ(ShellFracture::OpenEdgeCount(*f.mesh), 0);
            const double volume = ShellFracture::SignedVolume(*f.mesh);
            EXPECT_GT(volume, 0.0);
            // The stored volume is compared with one measured from the mesh; the tolerance scales
            // with the whole shell, as tiny pieces would make a relative one too strict.
            EXPECT_NEAR(volume, f.volume, 1e-5 * shellVolume);
            sum += volume;
            // Each piece lies inside the shell's box, centred on its own origin.
            for (const glm::vec3& v : f.mesh->vertices()) {
                // Fragment vertices are relative to the fragment's centre, so the centre is added
                // to return to shell space. The box is widened a little for rounding.
                EXPECT_TRUE(Bounds::FromMinMax(bounds.min() - 1e-4f, bounds.max() + 1e-4f)
                                .Contains(v + f.center));
            }
            EXPECT_EQ(f.mesh->subMeshCount(), 2);  // surface and cut faces
        }
        EXPECT_NEAR(sum, shellVolume, 1e-4 * shellVolume);
    }
}

TEST(ShellFractureTest, TheSameSeedGivesTheSameFragments) {
    const auto rock = ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 9));
    const FragmentList a = ShellFracture::Split(*rock, {8, 123u});
    const FragmentList b = ShellFracture::Split(*rock, {8, 123u});
    const FragmentList other = ShellFracture::Split(*rock, {8, 124u});
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly and not within a tolerance: the same seed has to repeat every bit of
        // the result, including vertex and triangle order.
        EXPECT_EQ(a[i].center, b[i].center);
        EXPECT_EQ(a[i].mesh->vertices(), b[i].mesh->vertices());
        EXPECT_EQ(a[i].mesh->GetTriangles(0), b[i].mesh->GetTriangles(0));
        EXPECT_EQ(a[i].mesh->GetTriangles(1), b[i].mesh->GetTriangles(1));
    }
    // Guards against a seed that is ignored, which the comparisons above would not notice.
    EXPECT_NE(a.front().center, other.front().center);
}

TEST(ShellFractureTest, PiecesSplitAgainIntoPiecesOfTheirVolume) {
    const auto egg = ShellBuilder::Egg({});
    ShellFractureOptions options;
    options.pieces = 5;
    options.seed = 5u;
    // Two levels are cut below the first one, so the result is a tree: fragments, their pieces,
    // and the pieces of those.
    options.depth = 2;
    options.piecesBelow = 3;
    const FragmentList fragments = ShellFracture::Split(*egg, options);
    ASSERT_FALSE(fragments.empty());
    for (const Fragment& f : fragments) {
        ASSERT_TRUE(f.pieces);
        ASSERT_GE(f.pieces->size(), 3u);
        double sum = 0.0;
        for (const Fragment& piece : *f.pieces) {
            EXPECT_EQ(ShellFracture::OpenEdgeCount(*piece.mesh), 0);
            sum += piece.volume;
            ASSERT_TRUE(piece.pieces);  // the second level below
            double below = 0.0;
            for (const Fragment& tiny : *piece.pieces) {
                below += tiny.volume;
                // The list is null at the lowest level, which is how the end of the tree can be
                // recognised.
                EXPECT_FALSE(tiny.pieces);
            }
            // Looser than the check one level up, since rounding from repeated cuts weighs more
            // against such small volumes.
            EXPECT_NEAR(below, piece.volume, 1e-3 * piece.volume);
        }
        EXPECT_NEAR(sum, f.volume, 1e-4 * f.volume);
    }
}

}  // namespace
