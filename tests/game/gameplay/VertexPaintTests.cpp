#include "game/gameplay/VertexPaint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "TestData.h"
#include "engine/Render/ModelLoader.h"

// Counts allocations made on this thread while a test asks for it, to show the paint allocates
// nothing. Every other allocation passes straight through.
namespace {
// One flag and one counter per thread, so allocations on other threads do not disturb the count.
// Both have constant initialisers and can be read inside operator new at any time, even before
// main.
thread_local bool countAllocations = false;
thread_local long allocations = 0;
}  // namespace

namespace {
// Returns null on failure and leaves the reaction to the caller: the throwing forms of new turn it
// into bad_alloc, the nothrow forms pass it on.
void* CountedAllocation(std::size_t size) noexcept {
    if (countAllocations) {
        ++allocations;
    }
    // malloc(0) may return null, which would look like a failure, while new must return a real
    // pointer for size 0. One byte avoids that.
    return std::malloc(size == 0 ? 1 : size);
}
void* CountedAllocationOrThrow(std::size_t size) {
    if (void* p = CountedAllocation(size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

// Every plain form is replaced, so each allocation and its release meet in malloc and free.
void* operator new(std::size_t size) {
    return CountedAllocationOrThrow(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocationOrThrow(size);
}
// The nothrow forms must not reach the throwing helper: an exception leaving a noexcept function
// ends the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
// free accepts null, so deleting a null pointer stays harmless as the language demands.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may choose the sized forms by itself. The size is ignored because free needs only
// the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// A vase turned from a profile: `rings` circles of `segments` vertices, ring by ring.
std::vector<glm::vec3> Vase(int rings, int segments) {
    // Vertex s of ring r has index r * segments + s, which other tests use to pick a place on the
    // vase. At least two rings are needed, since the height divides by rings - 1.
    std::vector<glm::vec3> vertices;
    for (int r = 0; r < rings; ++r) {
        const float y = 5.0f * static_cast<float>(r) / static_cast<float>(rings - 1);
        // The radius varies with height but stays positive: 1 at the bottom and about 1.58 at y =
        // 5.
        const float radius = 1.0f + 0.6f * std::sin(1.2f * y) + 0.15f * y;
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            vertices.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        }
    }
    return vertices;
}

std::vector<glm::vec3> Sphere(int rings, int segments, float radius) {
    std::vector<glm::vec3> vertices;
    // The loop includes both poles, so there are rings + 1 circles. Each pole circle shrinks to
    // practically one point, which puts many vertices in the same place and tests crowded cells.
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            vertices.emplace_back(radius * std::sin(polar) * std::cos(a), radius * std::cos(polar),
                                  radius * std::sin(polar) * std::sin(a));
        }
    }
    return vertices;
}

// Empty when the shared test data is missing.
std::vector<glm::vec3> Bunny() {
    if (!TestData::Has("models/bunny.obj")) {
        return {};
    }
    const auto mesh = Engine::ModelLoader::Load(SHINEBOX_TESTDATA_DIR "/models/bunny.obj");
    if (!mesh) {
        ADD_FAILURE() << "the bunny did not load";
        return {};
    }
    std::vector<glm::vec3> vertices = mesh->vertices();
    for (glm::vec3& v : vertices) {
        v *= 35.0f;  // about 5 units tall, like the other items
    }
    return vertices;
}

// Takes its own copy of the vertices, so the test keeps an untouched list to hand to
// PaintAllVertices.
std::shared_ptr<Engine::Mesh> MeshOf(std::vector<glm::vec3> vertices) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "item";
    mesh->SetVertices(std::move(vertices));
    return mesh;
}

glm::mat4 Pose(const glm::vec3& position, float yawDegrees, float tiltDegrees,
               const glm::vec3& scale) {
    // Each call multiplies on the right, so a vertex is scaled first, then turned about its own y
    // axis, then tilted and finally moved. Another order would shear the item or swing it around
    // the origin.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(tiltDegrees), glm::vec3(1, 0, 0.3f));
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// Stricter than ==: 0 and -0 count as different, and a NaN matches a NaN with the same bits. The
// sizes are compared first so that memcmp never reads past the shorter list.
bool SameBits(const std::vector<glm::vec4>& a, std::span<const glm::vec4> b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec4)) == 0;
}

// Sums over a series of paints. They show that the sprays reached something, so that equal results
// mean more than two idle painters, and that the index measured few vertices.
struct SprayStats {
    std::size_t painted = 0;
    std::size_t visited = 0;
    std::size_t paints = 0;
};

// Runs `body` once with each instruction set the paint can use on this machine (the portable
// one always among them, last), then goes back to the widest.
template <class Body>
void ForEachInstructionSet(Body&& body) {
    const std::vector<std::string> sets = VertexPaint::InstructionSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back(), "baseline");
    for (const std::string& set : sets) {
        SCOPED_TRACE("instruction set " + set);
        VertexPaint::UseInstructionSet(set);
        body();
        if (::testing::Test::HasFatalFailure()) {
            break;
        }
    }
    VertexPaint::UseInstructionSet(sets.front());
}

// Paints the indexed form and the all-vertex form side by side and demands identical results
// after every paint; the changed range must hold every colour that changed.
void ExpectSameAsAllVertices(VertexPaint& indexed, const std::vector<glm::vec3>& vertices,
                             std::vector<glm::vec4>& reference, const glm::mat4& pose,
                             const glm::vec3& hit, float radius, SprayStats& stats) {
    // Paint changes the colours in place, so a copy is needed to find out afterwards which ones
    // changed.
    const std::vector<glm::vec4> before(indexed.colors().begin(), indexed.colors().end());
    const VertexPaint::Result got = indexed.Paint(pose, hit, radius);
    // The reference is painted in place too and carried from one paint to the next, so a
    // difference could also build up over repeated blends.
    const VertexPaint::Result want =
        VertexPaint::PaintAllVertices(vertices, reference, pose, hit, radius);
    ASSERT_TRUE(SameBits(reference, indexed.colors())) << "colours differ after a paint";
    ASSERT_EQ(got.cleanCount, want.cleanCount);
    // Compared without tolerance, as the fractions must match exactly. visitedCount is left out
    // because that is where the two forms are meant to differ.
    ASSERT_EQ(got.cleanFraction, want.cleanFraction);
    ASSERT_EQ(got.paintedCount, want.paintedCount);
    ASSERT_EQ(got.mudCount, want.mudCount);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Checked in one direction only: each changed colour must lie in the half-open range, but
        // the range may also span colours that stayed the same.
        if (std::memcmp(&before[i], &indexed.colors()[i], sizeof(glm::vec4)) != 0) {
            ASSERT_GE(i, got.changed.first);
            ASSERT_LT(i, got.changed.first + got.changed.count);
        }
    }
    stats.painted += got.paintedCount;
    stats.visited += got.visitedCount;
    ++stats.paints;
}

TEST(VertexPaint, IndexedPaintMatchesAllVerticesOnTurningScaledItems) {
    const struct {
        const char* name;
        std::vector<glm::vec3> vertices;
    } meshes[] = {{"vase", Vase(60, 80)}, {"sphere", Sphere(50, 90, 2.5f)}, {"bunny", Bunny()}};
    ForEachInstructionSet([&] {
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (const auto& mesh : meshes) {
            if (mesh.vertices.empty() && std::string_view(mesh.name) == "bunny") {
                continue;  // reported at the end
            }
            ASSERT_FALSE(mesh.vertices.empty());
            for (const float radius : {1.0f, 1.5f}) {
                SCOPED_TRACE(std::string(mesh.name) + " radius " + std::to_string(radius));
                const glm::vec3 scale(1.3f, 0.7f, 1.1f);
                VertexPaint indexed;
                indexed.Setup(MeshOf(mesh.vertices), radius / 1.3f);
                std::vector<glm::vec4> reference(mesh.vertices.size(), VertexPaint::dirtyColor);
                SprayStats stats;
                float yaw = 10.0f;
                for (int paint = 0; paint < 240; ++paint) {
                    yaw += 7.3f;  // the turntable turns between paints
                    const glm::mat4 pose = Pose({0.5f, 1.0f, -0.25f}, yaw, 12.0f, scale);
                    const std::size_t at =
                        static_cast<std::size_t>(paint) * 7919 % mesh.vertices.size();
                    const glm::vec3 onSurface =
                        glm::vec3(pose * glm::vec4(mesh.vertices[at], 1.0f));
                    glm::vec3 hit;
                    switch (paint % 4) {
                        case 0:  // exactly on a vertex
                            hit = onSurface;
                            break;
                        case 1:  // near the surface
                            hit = onSurface +
                                  glm::vec3(unit(random), unit(random), unit(random)) * 0.3f;
                            break;
                        case 2:  // somewhere around the item, often off its surface
                            hit =
                                glm::vec3(unit(random) * 5, unit(random) * 5 + 3, unit(random) * 5);
                            break;
                        default:  // far away
                            hit = glm::vec3(40, -30, 25) * unit(random);
                            break;
                    }
                    ExpectSameAsAllVertices(indexed, mesh.vertices, reference, pose, hit, radius,
                                            stats);
                    if (HasFatalFailure()) {
                        return;
                    }
                }
                EXPECT_GT(indexed.cleanFraction(), 0.02f) << "the sprays should clean something";
                EXPECT_GT(stats.painted, stats.paints * 5);
                // The index must prune: far fewer vertices measured than walking all of them.
                EXPECT_LT(stats.visited, stats.paints * mesh.vertices.size() / 3);
            }
        }
    });
    // The made meshes ran; the scanned one needs the shared test data.
    SKIP_WITHOUT_TESTDATA("models/bunny.obj");
}

// A dense mesh is indexed in cells narrower than the radius (a quarter of it at the least), so a
// paint on its surface measures few vertices outside the sphere; a sparse one keeps cells a radius
// wide. The paint still matches the all-vertex form on the narrow cells.
TEST(VertexPaint, DenseMeshesGetNarrowerCellsAndStillMatch) {
    const struct {
        const char* name;
        std::vector<glm::vec3> vertices;
        float narrowest;  // cell side, in radii
        float widest;
    } meshes[] = {{"sparse", Vase(60, 80), 1.0f, 1.0f}, {"dense", Vase(300, 400), 0.25f, 0.5f}};
    const float radius = 0.8f;
    ForEachInstructionSet([&] {
        for (const auto& mesh : meshes) {
            SCOPED_TRACE(mesh.name);
            VertexPaint indexed;
            indexed.Setup(MeshOf(mesh.vertices), radius);
            EXPECT_GE(indexed.grid().cellSize(), mesh.narrowest * radius);
            EXPECT_LE(indexed.grid().cellSize(), mesh.widest * radius);
            std::vector<glm::vec4> reference(mesh.vertices.size(), VertexPaint::dirtyColor);
            SprayStats stats;
            for (int paint = 0; paint < 24; ++paint) {
                const glm::mat4 pose = Pose({0.2f, 0.5f, 0.0f}, 11.0f * static_cast<float>(paint),
                                            6.0f, glm::vec3(1.0f));
                const std::size_t at =
                    static_cast<std::size_t>(paint) * 7919 % mesh.vertices.size();
                const glm::vec3 hit = glm::vec3(pose * glm::vec4(mesh.vertices[at], 1.0f));
                ExpectSameAsAllVertices(indexed, mesh.vertices, reference, pose, hit, radius,
                                        stats);
                if (HasFatalFailure()) {
                    return;
                }
            }
            if (std::string_view(mesh.name) == "dense") {
                EXPECT_LT(stats.visited, 2 * stats.painted);
            }
        }
    });
}

TEST(VertexPaint, ShearedSingularAndOddTransformsStillMatch) {
    const std::vector<glm::vec3> vertices = Vase(30, 40);
    // A child with a non-uniform scale under a rotated parent: the matrix shears.
    const glm::mat4 sheared = glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 0, 1)),
                                         glm::vec3(2.0f, 0.5f, 1.0f)) *
                              glm::rotate(glm::mat4(1.0f), 0.9f, glm::vec3(1, 1, 0));
    glm::mat4 projective = Pose({0, 0, 0}, 30, 0, glm::vec3(1));
    projective[0][3] = 0.5f;  // the bottom row is not part of a point transform
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        glm::mat4 pose;
    } poses[] = {
        {"sheared", sheared},
        {"flattened", Pose({1, 0, 0}, 40, 0, {1.0f, 0.0f, 1.0f})},  // cannot be inverted
        {"mirrored", Pose({0, 0, 1}, 100, 5, {-1.0f, 1.2f, 0.8f})},
        {"tiny", Pose({0, 0, 0}, 0, 0, glm::vec3(1e-3f))},
        {"huge", Pose({0, 0, 0}, 60, 0, glm::vec3(50.0f))},
        {"far away", Pose({1e5f, -2e5f, 3e4f}, 20, 10, glm::vec3(1.0f))},
        {"projective", projective},
        {"not a number", glm::mat4(nan)},
    };
    ForEachInstructionSet([&] {
        std::mt19937 random(99);
        std::uniform_int_distribution<std::size_t> pick(0, vertices.size() - 1);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (const auto& p : poses) {
            SCOPED_TRACE(p.name);
            VertexPaint indexed;
            indexed.Setup(MeshOf(vertices), 1.0f);
            std::vector<glm::vec4> reference(vertices.size(), VertexPaint::dirtyColor);
            SprayStats stats;
            for (int paint = 0; paint < 60; ++paint) {
                const glm::vec3 hit = glm::vec3(p.pose * glm::vec4(vertices[pick(random)], 1.0f)) +
                                      glm::vec3(unit(random), unit(random), unit(random)) * 0.2f;
                ExpectSameAsAllVertices(indexed, vertices, reference, p.pose, hit, 1.0f, stats);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    });
}

TEST(VertexPaint, AnInstructionSetTheMachineLacksIsRefused) {
    EXPECT_THROW(VertexPaint::UseInstructionSet("no such set"), std::invalid_argument);
    EXPECT_NO_THROW(VertexPaint::UseInstructionSet(VertexPaint::InstructionSets().front()));
}

TEST(VertexPaint, BoundaryDistancesBlendAsTheRuleSays) {
    // Identity pose, hit at the origin, radius 1: the blend factor is 1 - distance.
    const struct {
        glm::vec3 vertex;
        glm::vec4 color;
        bool clean;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0, 1}, true},   // at the hit point: pure green at once
        {{1, 0, 0}, {1, 0, 0, 1}, false},  // exactly at the radius: not painted
        {{0, -1, 0}, {1, 0, 0, 1}, false},
        {{0, 0.5f, 0}, {0.5f, 0.5f, 0, 1}, false},  // half way
        {{0, 0, 0.25f}, {0.25f, 0.75f, 0, 1}, false},
        {{0, 0, -0.125f}, {0.125f, 0.875f, 0, 1}, true},
        {{0.6f, 0.8f, 0}, {1, 0, 0, 1}, false},  // |v| rounds to exactly 1
        {{2, 0, 0}, {1, 0, 0, 1}, false},
    };
    std::vector<glm::vec3> vertices;
    for (const auto& c : cases) {
        vertices.push_back(c.vertex);
    }
    // One paint on red gives red = distance and green = 1 - distance: a vertex 0.25 away becomes
    // (0.25, 0.75, 0, 1). Green of 0.75 does not count as clean, while 0.875 does.
    VertexPaint paint;
    paint.Setup(MeshOf(vertices), 1.0f);
    const VertexPaint::Result result = paint.Paint(glm::mat4(1.0f), {0, 0, 0}, 1.0f);
    std::size_t clean = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Exact comparison works because the painted distances 0, 0.5, 0.25 and 0.125 have no
        // rounding error in binary.
        EXPECT_EQ(paint.colors()[i], cases[i].color) << "vertex " << i;
        clean += cases[i].clean ? 1 : 0;
    }
    // Vertices 0, 3, 4 and 5 are painted. Those at distance 1 are not, because the radius itself
    // is outside the brush.
    EXPECT_EQ(result.paintedCount, 4u);
    EXPECT_EQ(result.cleanCount, clean);
    // The fraction is taken over all eight vertices, not just the painted ones.
    EXPECT_EQ(result.cleanFraction, 2.0f / 8.0f);
    // The range runs from the first to the last change, so vertices 1 and 2 are inside it although
    // they kept their colour.
    EXPECT_EQ(result.changed.first, 0u);
    EXPECT_EQ(result.changed.count, 6u);  // vertices 0 to 5

    // Scaled and moved: local (0.5, 0, 0) lands exactly one unit from the hit point.
    VertexPaint scaled;
    scaled.Setup(MeshOf({{0.5f, 0, 0}, {0, 0, 0}}), 0.5f);
    const glm::mat4 pose = glm::scale(glm::translate(glm::mat4(1.0f), {3, 0, 0}), glm::vec3(2.0f));
    const VertexPaint::Result edge = scaled.Paint(pose, {3, 0, 0}, 1.0f);
    EXPECT_EQ(edge.paintedCount, 1u);
    EXPECT_EQ(scaled.colors()[0], VertexPaint::dirtyColor);
    EXPECT_EQ(scaled.colors()[1], VertexPaint::cleanColor);
    // Vertex 0 lies on the edge and is left alone, so the range starts at vertex 1 and not at the
    // start of the mesh.
    EXPECT_EQ(edge.changed.first, 1u);
    EXPECT_EQ(edge.changed.count, 1u);
}

TEST(VertexPaint, MudIsReportedForPaintedVerticesThatWereStillRed) {
    // Near vertex: red falls to 0.05 at the first paint. Far vertex: red only to 0.95.
    const std::vector<glm::vec3> vertices = {{0.05f, 0, 0}, {0.95f, 0, 0}, {3, 0, 0}};
    VertexPaint paint;
    paint.Setup(MeshOf(vertices), 1.0f);
    const VertexPaint::Result first = paint.Paint(glm::mat4(1.0f), {0, 0, 0}, 1.0f);
    // Vertices 0 and 1 were fully red before this paint, and it is the red before blending that
    // counts. Vertex 2 is out of reach.
    EXPECT_EQ(first.mudCount, 2u);
    EXPECT_EQ(first.mudPoint, glm::vec3(0, 0, 0));
    EXPECT_EQ(first.cleanCount, 1u);
    const VertexPaint::Result second = paint.Paint(glm::mat4(1.0f), {0, 0, 0}, 1.0f);
    // Vertex 0 now starts at red 0.05 and is no longer mud, while vertex 1 starts at 0.95 and
    // still is.
    EXPECT_EQ(second.mudCount, 1u);
    EXPECT_EQ(second.cleanCount, 1u);
    const VertexPaint::Result off = paint.Paint(glm::mat4(1.0f), {3, 0.5f, 0}, 1.0f);
    EXPECT_EQ(off.mudCount, 1u);
    // mudPoint is the hit itself and not the vertex, which lies at (3, 0, 0).
    EXPECT_EQ(off.mudPoint, glm::vec3(3, 0.5f, 0));
}

TEST(VertexPaint, NothingIsPaintedWithoutARadiusOrAFiniteHit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<glm::vec3> vertices = Vase(10, 10);
    vertices.push_back({nan, 0, 0});  // a broken vertex is never painted but still counts
    vertices.push_back({0, inf, 0});
    const struct {
        glm::vec3 hit;
        float radius;
    } cases[] = {
        {{1, 1, 0}, 0.0f},   {{1, 1, 0}, -1.0f},     {{1, 1, 0}, nan}, {{nan, 1, 0}, 1.0f},
        {{inf, 1, 0}, 1.0f}, {{-inf, inf, 0}, 1.0f}, {{1, 1, 0}, inf}};  // an endless radius paints
                                                                         // every finite vertex
    for (const auto& c : cases) {
        // A new painter for each case, so every case starts from red and its counts stand alone.
        VertexPaint indexed;
        indexed.Setup(MeshOf(vertices), 1.0f);
        std::vector<glm::vec4> reference(vertices.size(), VertexPaint::dirtyColor);
        SprayStats stats;
        ExpectSameAsAllVertices(indexed, vertices, reference, glm::mat4(1.0f), c.hit, c.radius,
                                stats);
        // With the endless radius 100 of the 102 vertices are painted; the NaN and the infinite
        // one stay out.
        EXPECT_EQ(stats.painted, std::isinf(c.radius) ? vertices.size() - 2 : 0u);
    }
}

// The upload is the runs of changed blocks: it holds every colour a paint changed, in order,
// and on a tall item far fewer colours than the lowest-to-highest range.
TEST(VertexPaint, TheUploadIsTheRunsOfChangedColours) {
    const std::vector<glm::vec3> vertices = Vase(300, 400);  // 120 000, ring by ring
    const auto mesh = MeshOf(vertices);
    VertexPaint paint;
    paint.Setup(mesh, 1.0f);
    mesh->TakeColorChanges();
    const std::vector<glm::vec4> before = mesh->colors();
    const VertexPaint::Result result = paint.Paint(glm::mat4(1.0f), vertices[150 * 400 + 7], 1.0f);
    ASSERT_GT(result.paintedCount, 0u);
    const Engine::Mesh::Range whole = mesh->pendingColorChanges();
    std::vector<Engine::Mesh::Range> ranges;
    mesh->TakeColorChanges(ranges);
    ASSERT_FALSE(ranges.empty());
    std::size_t uploaded = 0;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        uploaded += ranges[k].count;
        if (k > 0) {
            EXPECT_GT(ranges[k].first, ranges[k - 1].first + ranges[k - 1].count)
                << "in order, apart";
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (mesh->colors()[i] == before[i]) {
            continue;
        }
        const bool covered = std::any_of(ranges.begin(), ranges.end(), [i](const auto& r) {
            return i >= r.first && i < r.first + r.count;
        });
        ASSERT_TRUE(covered) << "colour " << i << " changed but is not uploaded";
    }
    EXPECT_LE(uploaded, 3 * result.paintedCount);
    EXPECT_LT(uploaded * 2, whole.count) << "the lowest-to-highest range holds far more";
    EXPECT_EQ(mesh->pendingColorChanges().count, 0u) << "taken";
}

TEST(VertexPaint, ResetToRedAndMeshUploadsCoverOnlyWhatChanged) {
    const std::vector<glm::vec3> vertices = Vase(40, 30);  // ring by ring, 30 per ring
    const auto mesh = MeshOf(vertices);
    mesh->SetColors(std::vector<glm::vec4>(vertices.size(), glm::vec4(0.3f)));
    // Taking the range also clears it, so the next call reports only what Setup changed.
    mesh->TakeColorChanges();
    VertexPaint paint;
    paint.Setup(mesh, 1.0f);  // every colour becomes red and goes up once
    EXPECT_EQ(mesh->TakeColorChanges().count, vertices.size());
    for (const glm::vec4& c : mesh->colors()) {
        ASSERT_EQ(c, VertexPaint::dirtyColor);
    }

    // Vertex 5 of ring 20, out of 40 rings.
    const glm::vec3 hit = vertices[20 * 30 + 5];  // on the ring in the middle
    const VertexPaint::Result a = paint.Paint(glm::mat4(1.0f), hit, 1.0f);
    const VertexPaint::Result b = paint.Paint(glm::mat4(1.0f), hit + glm::vec3(0, 0.3f, 0), 1.0f);
    ASSERT_GT(a.paintedCount, 0u);
    // Nothing was taken between the two paints, so the mesh must have merged both ranges into one
    // that spans them.
    const Engine::Mesh::Range upload = mesh->TakeColorChanges();
    const std::size_t first = std::min(a.changed.first, b.changed.first);
    const std::size_t end =
        std::max(a.changed.first + a.changed.count, b.changed.first + b.changed.count);
    EXPECT_EQ(upload.first, first);
    EXPECT_EQ(upload.count, end - first);
    // Rings are 5/39, or about 0.13, apart in height. The two sprays together reach at most 18
    // rings, which is 540 of the 1200 vertices.
    EXPECT_LT(upload.count, vertices.size() / 2);
    EXPECT_GT(paint.cleanCount(), 0u);

    // Resetting must clear the counts along with the colours and mark the whole mesh for upload.
    paint.ResetToRed();
    EXPECT_EQ(paint.cleanCount(), 0u);
    EXPECT_EQ(paint.cleanFraction(), 0.0f);
    EXPECT_EQ(mesh->TakeColorChanges().count, vertices.size());
    for (const glm::vec4& c : paint.colors()) {
        ASSERT_EQ(c, VertexPaint::dirtyColor);
    }
    // Painting after the reset counts from zero again.
    const VertexPaint::Result again = paint.Paint(glm::mat4(1.0f), hit, 1.0f);
    // The same hit on a red mesh gives the same count as the first paint; a total left over from
    // before the reset would make it larger.
    EXPECT_EQ(again.cleanCount, a.cleanCount);

    VertexPaint empty;
    empty.Setup(MeshOf({}), 1.0f);
    const VertexPaint::Result none = empty.Paint(glm::mat4(1.0f), hit, 1.0f);
    // No vertices must give 0 and not the NaN of 0 / 0.
    EXPECT_EQ(none.cleanFraction, 0.0f);
    EXPECT_EQ(none.changed.count, 0u);
}

TEST(VertexPaint, AMeshChangedUnderThePainterIsRefused) {
    const auto mesh = MeshOf(Vase(5, 5));
    VertexPaint paint;
    paint.Setup(mesh, 1.0f);
    mesh->SetColors({});  // someone else replaced the colours
    EXPECT_THROW(paint.Paint(glm::mat4(1.0f), {0, 0, 0}, 1.0f), std::logic_error);
    // A new Setup accepts the mesh as it now is, so painting is allowed again until the next
    // change from outside.
    paint.Setup(mesh, 1.0f);
    mesh->SetVertices(Vase(5, 5));  // same count, but the index no longer matches
    // Comparing the number of vertices would not notice this swap, so the painter must detect the
    // replacement itself.
    EXPECT_THROW(paint.Paint(glm::mat4(1.0f), {0, 0, 0}, 1.0f), std::logic_error);
    paint.Setup(mesh, 1.0f);
    EXPECT_NO_THROW(paint.Paint(glm::mat4(1.0f), {0, 0, 0}, 1.0f));
    EXPECT_THROW(paint.Setup(nullptr, 1.0f), std::invalid_argument);
}

TEST(VertexPaint, PaintingAllocatesNothing) {
    const std::vector<glm::vec3> vertices = Sphere(40, 40, 2.0f);
    const auto mesh = MeshOf(vertices);
    VertexPaint paint;
    paint.Setup(mesh, 1.0f);
    // Setup is free to allocate, so the count starts only after it.
    allocations = 0;
    countAllocations = true;
    std::size_t painted = 0;
    for (int frame = 0; frame < 100; ++frame) {
        const glm::mat4 pose = Pose({0, 0, 0}, static_cast<float>(frame) * 3.0f, 0, {1, 1.2f, 1});
        // The hit moves from y = -2 to 1.6 in steps of 0.4 and then starts over, while the item
        // turns 3 degrees per frame.
        painted += paint.Paint(pose, {0, static_cast<float>(frame % 10) * 0.4f - 2.0f, -2}, 1.0f)
                       .paintedCount;
        mesh->TakeColorChanges();  // as the renderer does when it uploads
    }
    // Switched off before the checks, because the test macros may allocate themselves.
    countAllocations = false;
    // Without painted vertices an allocation count of zero would prove nothing.
    EXPECT_GT(painted, 0u);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
