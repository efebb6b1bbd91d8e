/*
 * Measures generated meshes instead of comparing them with stored ones: enclosed volume, triangle
 * winding, edge length, normals, uv range and merged index ranges. LongestEdge and
 * WindingAgreement each reduce a MeshPart to one number that a test holds against a limit. The
 * tests share no mutable state, and one that needs a builder makes its own, with a spacing its
 * limits can be read against. Shape calls return finished parts from a const builder; only the
 * slot test collects parts with Add and then calls Build, so its builder is not const.
 */
#include "content/items/MeshBuilder.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using Content::MeshBuilder;
using Content::MeshPart;
namespace Shapes = Content::Shapes;

constexpr double kPi = std::numbers::pi;

// Longest triangle edge of a part.
float LongestEdge(const MeshPart& part) {
    // A part without a complete triangle gives 0.
    float longest = 0.0f;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            // The pairs are corners 0-1, 1-2 and 2-0; the remainder by 3 closes the triangle on
            // its last edge.
            const glm::vec3 a = part.positions[part.indices[i + static_cast<std::size_t>(e)]];
            const glm::vec3 b =
                part.positions[part.indices[i + static_cast<std::size_t>((e + 1) % 3)]];
            longest = std::max(longest, glm::length(a - b));
        }
    }
    return longest;
}

// Share of triangle area whose winding agrees with its vertex normals.
double WindingAgreement(const MeshPart& part) {
    double agree = 0.0, total = 0.0;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const auto a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        // The cross product follows the winding a, b, c and its length is twice the triangle's
        // area. The factor of two cancels in the final ratio, so it is not divided out.
        const glm::vec3 face = glm::cross(part.positions[b] - part.positions[a],
                                          part.positions[c] - part.positions[a]);
        const double area = glm::length(face);
        total += area;
        // The three normals are summed without normalising because only the sign of the dot
        // product matters. Weighting by area means zero-area triangles, such as those at a pole,
        // count neither for nor against.
        if (glm::dot(face, part.normals[a] + part.normals[b] + part.normals[c]) > 0.0f) {
            agree += area;
        }
    }
    // An empty or fully collapsed mesh gives 0 rather than a division by zero, so the callers'
    // check for more than 0.999 fails on it.
    return total > 0.0 ? agree / total : 0.0;
}

// One row of the volume table: the label shown on failure, the call that builds the part, and the
// exact volume of the ideal solid. The builder is passed in so that the rows share one spacing.
struct VolumeCase {
    const char* name;
    std::function<MeshPart(const MeshBuilder&)> make;
    double volume;
};

TEST(MeshBuilder, PrimitivesEncloseTheirAnalyticVolumeFacingOutward) {
    const double r = 0.2, boxA = 1.0, boxB = 0.6, boxC = 0.8;
    // A rounded box is a core box, six slabs of thickness r, twelve quarter cylinders that add up
    // to three full ones, and eight corners that add up to one sphere. With these numbers that is
    // 0.048 + 0.176 + 0.151 + 0.034, about 0.408, against 0.48 for the sharp box.
    const double roundedBox =
        (boxA - 2 * r) * (boxB - 2 * r) * (boxC - 2 * r) +
        2 * r *
            ((boxA - 2 * r) * (boxB - 2 * r) + (boxB - 2 * r) * (boxC - 2 * r) +
             (boxA - 2 * r) * (boxC - 2 * r)) +
        kPi * r * r * ((boxA - 2 * r) + (boxB - 2 * r) + (boxC - 2 * r)) +
        4.0 / 3.0 * kPi * r * r * r;
    const std::vector<VolumeCase> cases = {
        {"sphere", [](const MeshBuilder& mb) { return mb.Sphere(0.5f); }, 4.0 / 3.0 * kPi * 0.125},
        {"ellipsoid",
         [](const MeshBuilder& mb) {
             return mb.Ellipsoid({0.5f, 0.2f, 0.3f});
         },
         4.0 / 3.0 * kPi * 0.5 * 0.2 * 0.3},
        {"cylinder", [](const MeshBuilder& mb) { return mb.Cylinder(0.3f, 1.0f); }, kPi * 0.09},
        {"cone", [](const MeshBuilder& mb) { return mb.Cone(0.4f, 0.0f, 0.9f); },
         kPi * 0.16 * 0.9 / 3.0},
        {"box",
         [](const MeshBuilder& mb) {
             return mb.RoundedBox({1.0f, 0.6f, 0.8f}, 0.0f);
         },
         0.48},
        {"rounded box",
         [](const MeshBuilder& mb) {
             return mb.RoundedBox({1.0f, 0.6f, 0.8f}, 0.2f);
         },
         roundedBox},
        {"torus", [](const MeshBuilder& mb) { return mb.Torus(0.5f, 0.1f); },
         2.0 * kPi * kPi * 0.5 * 0.01},
        {"capsule",
         [](const MeshBuilder& mb) {
             // The axis from the origin to (0.3, 0.4, 0) is 0.5 long, which gives the cylinder
             // term; the two round ends together make the one sphere of radius 0.1 in the second
             // term.
             return mb.Capsule({0, 0, 0}, {0.3f, 0.4f, 0.0f}, 0.1f);
         },
         kPi * 0.01 * 0.5 + 4.0 / 3.0 * kPi * 0.001},
        {"flat tube",
         [](const MeshBuilder& mb) {
             return mb.Tube(Content::Curve3{{0, 0, 0}, {0, 0, 0.8f}}, 0.2f,
                            {0, false, Content::CapStyle::Flat, Content::CapStyle::Flat});
         },
         kPi * 0.04 * 0.8},
        {"extruded disc",
         [](const MeshBuilder& mb) { return mb.Extrude(Shapes::Circle(0.4f, 96), 0.2f, 0.0f); },
         kPi * 0.16 * 0.2},
        {"extruded square",
         [](const MeshBuilder& mb) {
             return mb.Extrude(Shapes::RoundedRect({0.6f, 0.4f}, 0.0f), 0.1f, 0.0f);
         },
         0.024},
        {"open lathe with caps",
         [](const MeshBuilder& mb) {
             // The profile stays 0.3 away from the axis, so the wall alone does not close the
             // solid. The expected volume is that of a full cylinder, which holds only if the
             // lathe adds both end discs.
             return mb.Lathe(Content::Curve2{{0.3f, 0.0f}, {0.3f, 0.5f}});
         },
         kPi * 0.09 * 0.5},
        {"mirrored cylinder",
         [](const MeshBuilder& mb) {
             MeshPart p = mb.Cylinder(0.3f, 1.0f);
             // A negative factor on one axis mirrors the part and would turn its triangles inside
             // out. Scale has to reverse the winding too, or the signed volume would come out
             // negative.
             p.Scale({-1.0f, 1.0f, 1.0f});
             return p;
         },
         kPi * 0.09},
    };
    const MeshBuilder mb(0.02f);
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshPart part = c.make(mb);
        // The tolerance is relative because flat triangles only approximate curved surfaces: the
        // plain box may be off by 0.0096, the much smaller capsule by about 0.0004. The sign
        // counts as well, since an inward-facing mesh has a negative volume.
        EXPECT_NEAR(part.SignedVolume(), c.volume, c.volume * 0.02);
        EXPECT_GT(WindingAgreement(part), 0.999);
    }
}

TEST(MeshBuilder, SamplesDenselyEnoughForVertexPainting) {
    const MeshBuilder mb(0.025f);
    const std::vector<std::pair<const char*, MeshPart>> parts = {
        {"lathe", mb.Lathe(Shapes::Spline(
                      Content::Curve2{{0.0f, 0.0f}, {0.5f, 0.3f}, {0.2f, 1.0f}, {0.0f, 1.1f}}))},
        {"tube",
         mb.Tube(Shapes::Spline(Content::Curve3{{0, 0, 0}, {0.5f, 0.5f, 0}, {1.0f, 0.2f, 0.3f}}),
                 0.1f)},
        {"box", mb.RoundedBox({1.0f, 0.5f, 0.7f}, 0.1f)},
        {"extrusion", mb.Extrude(Shapes::Star(5, 0.5f, 0.25f, 0.05f), 0.2f, 0.04f)},
        {"cylinder cap", mb.Cylinder(0.6f, 0.1f)},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        // The limit is two and a half times the spacing, here 0.0625. The 0.6 radius cap shows why
        // it matters: a plain fan from its centre would have edges of 0.6, with no vertices in
        // between to paint.
        EXPECT_LT(LongestEdge(part), 0.025f * 2.5f);
        // Normals and uv run parallel to the positions and are read with the same index, so their
        // counts must match.
        EXPECT_EQ(part.positions.size(), part.normals.size());
        EXPECT_EQ(part.positions.size(), part.uv.size());
    }
}

TEST(MeshBuilder, WholeFlatSpansKeepTheBoxItsRoundedEdgesAndItsMapping) {
    // Each vertex as text: position, normal and uv rounded, so the two builds can be matched.
    const auto keys = [](const MeshPart& part) {
        // A set ignores vertex order and repeated vertices, both of which may differ between the
        // two builds.
        std::set<std::string> out;
        for (std::size_t i = 0; i < part.positions.size(); ++i) {
            const glm::vec3 p = part.positions[i], n = part.normals[i];
            const glm::vec2 t = part.uv[i];
            char key[160];
            // Rounding hides small float differences: 0.05001 and 0.04999 both become 0.0500.
            std::snprintf(key, sizeof key, "%.4f %.4f %.4f|%.3f %.3f %.3f|%.4f %.4f", p.x, p.y, p.z,
                          n.x, n.y, n.z, t.x, t.y);
            out.insert(key);
        }
        return out;
    };
    // Leaves the position out, so vertices that share a direction collapse into one entry. That is
    // what lets two builds with different vertex counts have equal sets.
    const auto normals = [](const MeshPart& part) {
        std::set<std::string> out;
        for (const glm::vec3& n : part.normals) {
            char key[64];
            std::snprintf(key, sizeof key, "%.3f %.3f %.3f", n.x, n.y, n.z);
            out.insert(key);
        }
        return out;
    };
    const MeshBuilder sampled(0.1f);
    const MeshBuilder whole(0.1f, Content::FlatSpans::Whole);
    // The first box has a flat span of only 0.14 - 2 * 0.05 = 0.04 along y, below the 0.1 spacing,
    // beside one of 4.1 along x. The last has no rounding, so its edges are sharp.
    const std::vector<std::pair<glm::vec3, float>> boxes = {
        {{4.2f, 0.14f, 1.2f}, 0.05f}, {{1.0f, 0.6f, 0.8f}, 0.2f}, {{2.0f, 0.5f, 0.3f}, 0.0f}};
    for (const auto& [size, round] : boxes) {
        SCOPED_TRACE(round);
        const MeshPart fine = sampled.RoundedBox(size, round);
        const MeshPart coarse = whole.RoundedBox(size, round);
        EXPECT_LT(coarse.indices.size(), fine.indices.size());
        // Far tighter than the 2% allowed against exact volumes: both builds approximate the
        // rounding with the same facets, and dropping points inside a flat face does not change
        // the solid.
        EXPECT_NEAR(coarse.SignedVolume(), fine.SignedVolume(), fine.SignedVolume() * 1e-4);
        EXPECT_GT(WindingAgreement(coarse), 0.999);
        // The whole build only leaves out vertices inside flat spans: what it keeps matches the
        // sampled build's, and every edge direction of the rounding is still there.
        const std::set<std::string> fineKeys = keys(fine);
        // The check runs one way only, because the sampled build has extra vertices that the whole
        // build is meant to lack.
        for (const std::string& key : keys(coarse)) {
            EXPECT_TRUE(fineKeys.count(key)) << key;
        }
        EXPECT_EQ(normals(coarse), normals(fine));
    }
}

TEST(MeshBuilder, SphereNormalsPointAwayFromTheCentreAndLatheUvRunsAroundThenAlong) {
    const MeshBuilder mb(0.05f);
    const MeshPart sphere = mb.Sphere(0.5f);
    for (std::size_t i = 0; i < sphere.positions.size(); ++i) {
        // The sphere is centred on the origin, so a vertex's own direction is its ideal normal. A
        // dot product of 0.999 allows about 2.6 degrees of error.
        ASSERT_GT(glm::dot(sphere.normals[i], glm::normalize(sphere.positions[i])), 0.999f);
    }
    const MeshPart lathe =
        mb.Lathe(Content::Curve2{{0.0f, 0.0f}, {0.3f, 0.0f}, {0.3f, 1.0f}, {0.0f, 1.0f}});
    // Each minimum starts at 1 and each maximum at 0, so a mesh without uv leaves them there and
    // fails the checks below.
    float minU = 1.0f, maxU = 0.0f, minV = 1.0f, maxV = 0.0f;
    for (const glm::vec2& uv : lathe.uv) {
        minU = std::min(minU, uv.x);
        maxU = std::max(maxU, uv.x);
        minV = std::min(minV, uv.y);
        maxV = std::max(maxV, uv.y);
    }
    EXPECT_FLOAT_EQ(minU, 0.0f);
    EXPECT_FLOAT_EQ(maxU, 1.0f);
    EXPECT_FLOAT_EQ(minV, 0.0f);
    EXPECT_FLOAT_EQ(maxV, 1.0f);
    // v grows with height along the side wall.
    for (std::size_t i = 0; i < lathe.positions.size(); ++i) {
        // Picks vertices close to the full radius along x, in the upper half. Measured along the
        // profile, mid-wall lies at (0.3 + 0.5) / 1.6 = 0.5, which leaves some room above the 0.4
        // limit.
        if (std::abs(lathe.positions[i].x) > 0.29f && lathe.positions[i].y > 0.5f) {
            EXPECT_GT(lathe.uv[i].y, 0.4f);
        }
    }
}

TEST(MeshBuilder, FacetedLatheHasFlatFacesAndHardCreasesKeepTwoNormals) {
    const MeshBuilder mb(0.04f);
    Content::LatheOptions faceted;
    faceted.segments = 8;
    faceted.faceted = true;
    const MeshPart gem = mb.Lathe(
        Content::Curve2{{0.0f, -0.3f}, {0.4f, 0.0f}, {0.25f, 0.2f}, {0.0f, 0.2f}}, faceted);
    for (std::size_t i = 0; i + 2 < gem.indices.size(); i += 3) {
        const auto a = gem.indices[i], b = gem.indices[i + 1], c = gem.indices[i + 2];
        // A zero-area triangle would normalise to NaN and fail the comparison, so the lathe must
        // not emit any where the profile meets the axis.
        const glm::vec3 face = glm::normalize(
            glm::cross(gem.positions[b] - gem.positions[a], gem.positions[c] - gem.positions[a]));
        // With eight segments, a smooth normal at a segment's edge would be turned 22.5 degrees
        // about the axis from its face, well outside what 0.999 permits.
        ASSERT_GT(glm::dot(face, gem.normals[a]), 0.999f);
    }
    EXPECT_GT(gem.SignedVolume(), 0.0);
    // A cylinder's rim is a crease: the same position carries a side and a cap normal.
    const MeshPart can =
        mb.Lathe(Content::Curve2{{0.0f, 0.0f}, {0.3f, 0.0f}, {0.3f, 0.5f}, {0.0f, 0.5f}});
    bool side = false, cap = false;
    for (std::size_t i = 0; i < can.positions.size(); ++i) {
        // Looks at one rim point, at angle zero, where the outward side direction is plainly +x.
        // The flags gather over the vertices found there, because one averaged normal would score
        // only about 0.71 against either direction.
        if (glm::length(can.positions[i] - glm::vec3(0.3f, 0.5f, 0.0f)) < 1e-5f) {
            side = side || glm::dot(can.normals[i], glm::vec3(1, 0, 0)) > 0.99f;
            cap = cap || glm::dot(can.normals[i], glm::vec3(0, 1, 0)) > 0.99f;
        }
    }
    EXPECT_TRUE(side);
    EXPECT_TRUE(cap);
}

TEST(MeshBuilder, BuildMergesSlotsIntoSubMeshesWithDirtyRedColours) {
    MeshBuilder mb(0.05f);
    const MeshPart ball = mb.Sphere(0.2f);
    MeshPart moved = ball;
    moved.Translate({1.0f, 0.0f, 0.0f});
    mb.Add(ball, 0);
    // Slot 1 is skipped on purpose: it must still exist as an empty submesh so that slot numbers
    // remain valid submesh indices.
    mb.Add(moved, 2);
    const auto mesh = mb.Build("test");
    ASSERT_EQ(mesh->subMeshCount(), 3);
    EXPECT_EQ(mesh->GetTriangles(0).size(), ball.indices.size());
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    EXPECT_EQ(mesh->GetTriangles(2).size(), ball.indices.size());
    EXPECT_EQ(mesh->vertexCount(), 2 * ball.positions.size());
    for (std::uint32_t index : mesh->GetTriangles(2)) {
        // Both parts share one vertex array, so the second part's indices must be shifted past the
        // first: with N vertices per ball they run from N to 2N - 1.
        ASSERT_GE(index, ball.positions.size());
        ASSERT_LT(index, mesh->vertexCount());
    }
    for (const glm::vec4& c : mesh->colors()) {
        ASSERT_EQ(c, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }
    // The moved ball reaches furthest along x: centre 1.0 plus radius 0.2.
    EXPECT_NEAR(mesh->bounds().max().x, 1.2f, 2e-3f);
    EXPECT_THROW(mb.Add(ball, -1), std::out_of_range);
}

TEST(MeshBuilder, DeformKeepsNormalsPerpendicularToTheSurface) {
    const MeshBuilder mb(0.03f);
    MeshPart stretched = mb.Sphere(0.5f);
    // The same stretch as the Scale call below, given as an arbitrary function, so Scale's normals
    // serve as the reference. Normals must divide by the stretch, not follow it: on the 45 degree
    // point in the xy plane the right normal is about (0.45, 0.89, 0), while the stretched
    // direction is (0.89, 0.45, 0).
    stretched.Deform([](const glm::vec3& p) { return glm::vec3(p.x * 2.0f, p.y, p.z * 0.5f); });
    MeshPart scaled = mb.Sphere(0.5f);
    scaled.Scale({2.0f, 1.0f, 0.5f});
    // The comparison goes index by index, so Deform and Scale must both keep the vertex count and
    // order.
    ASSERT_EQ(stretched.normals.size(), scaled.normals.size());
    for (std::size_t i = 0; i < scaled.normals.size(); ++i) {
        ASSERT_GT(glm::dot(stretched.normals[i], scaled.normals[i]), 0.999f);
    }
}

TEST(MeshBuilder, RejectsDegenerateInput) {
    const MeshBuilder mb(0.05f);
    // A profile needs two points, a path needs some length, and an outline of two points encloses
    // no area. Each case must throw before any mesh is returned.
    EXPECT_THROW(mb.Lathe(Content::Curve2{{0.1f, 0.0f}}), std::invalid_argument);
    EXPECT_THROW(mb.Tube(Content::Curve3{{0, 0, 0}, {0, 0, 0}}, 0.1f), std::invalid_argument);
    EXPECT_THROW(mb.Extrude(Content::Curve2{{0, 0}, {1, 0}}, 0.1f, 0.0f), std::invalid_argument);
}

TEST(MeshBuilder, ShapesAreCounterClockwise) {
    // The shoelace formula: positive for a counter-clockwise outline, negative for a clockwise
    // one. The wrapped index joins the last point to the first, so outlines need not repeat their
    // start.
    auto area = [](const Content::Curve2& c) {
        double a = 0.0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const glm::vec2 p = c[i], q = c[(i + 1) % c.size()];
            a += static_cast<double>(p.x * q.y - q.x * p.y) * 0.5;
        }
        return a;
    };
    // A 256-sided polygon inscribed in the unit circle falls about 0.0003 short of pi, inside the
    // tolerance.
    EXPECT_NEAR(area(Shapes::Circle(1.0f, 256)), kPi, 1e-3);
    EXPECT_NEAR(area(Shapes::RoundedRect({2.0f, 1.0f}, 0.0f)), 2.0, 1e-4);
    EXPECT_GT(area(Shapes::Star(5, 1.0f, 0.5f, 0.1f)), 0.0);
    EXPECT_GT(area(Shapes::Heart(1.0f)), 0.0);
    EXPECT_GT(area(Shapes::Leaf(1.0f, 0.4f)), 0.0);
    // A fillet keeps the ends and cuts the corner.
    const Content::Curve2 l =
        Shapes::RoundedPolyline({{{0, 0}, 0.0f}, {{1, 0}, 0.3f}, {{1, 1}, 0.0f}});
    EXPECT_EQ(l.front(), glm::vec2(0, 0));
    EXPECT_EQ(l.back(), glm::vec2(1, 1));
    for (const glm::vec2& p : l) {
        // On a circular fillet of radius 0.3 at a right angle, the point nearest the corner is 0.3
        // * (sqrt(2) - 1), about 0.124 away. A corner left sharp would give 0.
        EXPECT_GT(glm::length(p - glm::vec2(1, 0)), 0.1f);
    }
}

}  // namespace
