/*
 * Checks that a grid built over a vertex list finds the vertices near a box or a ball. Each walk
 * hands its callback half-open runs [first, last) of entries, and order() turns an entry into a
 * vertex index, so the tests compare visited entries with a plain loop over the vertices. Walks
 * may report vertices outside the shape, since the checks demand full coverage without repeats and
 * not an exact match. Build has to come before the walks, and the remaining tests cover its
 * limits: cell sizes it refuses, empty input, and coordinates that are huge or not finite.
 */
#include "game/gameplay/VertexGrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Every vertex inside a box must be in a visited run; runs must not overlap.
void ExpectBoxCovered(const VertexGrid& grid, const std::vector<glm::vec3>& vertices,
                      const glm::vec3& lo, const glm::vec3& hi) {
    // Counted per entry, not per vertex, so a repeated or overlapping run shows up as a count of
    // 2.
    std::vector<int> seen(grid.order().size(), 0);
    grid.ForEachRunInBox(lo, hi, [&](std::uint32_t first, std::uint32_t last) {
        ASSERT_LT(first, last);
        // A failed ASSERT leaves only this lambda, which is enough to keep the loop below from
        // writing past the end of seen.
        ASSERT_LE(last, grid.order().size());
        for (std::uint32_t e = first; e < last; ++e) {
            ++seen[e];
        }
    });
    std::vector<bool> visitedVertex(vertices.size(), false);
    for (std::size_t e = 0; e < seen.size(); ++e) {
        ASSERT_LE(seen[e], 1) << "entry visited twice";
        // Vertices the grid left out have no entry and stay false, which is right as long as the
        // test below finds them outside the box.
        visitedVertex[grid.order()[e]] = seen[e] == 1;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        // Both faces are inclusive, and a NaN coordinate fails its comparisons, so such a vertex
        // is never expected.
        const bool inside =
            v.x >= lo.x && v.y >= lo.y && v.z >= lo.z && v.x <= hi.x && v.y <= hi.y && v.z <= hi.z;
        if (inside) {
            ASSERT_TRUE(visitedVertex[i]) << "vertex " << i << " inside the box was not visited";
        }
    }
}

TEST(VertexGrid, EntriesHoldEveryFiniteVertexOnceInIndexOrderPerCell) {
    std::vector<glm::vec3> vertices = {{0, 0, 0},
                                       {0.1f, 0, 0},
                                       {5, 5, 5},
                                       {0.2f, 0, 0},
                                       {std::numeric_limits<float>::quiet_NaN(), 0, 0},
                                       {-3, 2, 1},
                                       {0, std::numeric_limits<float>::infinity(), 0}};
    VertexGrid grid;
    grid.Build(vertices, 1.0f);
    // Seven vertices less the NaN one (4) and the infinite one (6).
    ASSERT_EQ(grid.order().size(), 5u);
    std::vector<int> count(vertices.size(), 0);
    for (std::size_t e = 0; e < grid.order().size(); ++e) {
        const std::uint32_t i = grid.order()[e];
        ++count[i];
        EXPECT_EQ(grid.position(e), vertices[i]);
    }
    EXPECT_EQ(count, (std::vector<int>{1, 1, 1, 1, 0, 1, 0}));
    // The infinite y of vertex 6 must not leak into the bounds: x starts at -3 from vertex 5, y
    // and z at 0.
    EXPECT_EQ(grid.boundsMin(), glm::vec3(-3, 0, 0));
    EXPECT_EQ(grid.boundsMax(), glm::vec3(5, 5, 5));
    // One cell for vertices 0, 1 and 3, one for vertex 2 and one for vertex 5.
    EXPECT_EQ(grid.occupiedCellCount(), 3u);
    // Vertices 0, 1 and 3 share a cell and keep their index order there.
    std::vector<std::uint32_t> firstCell;
    // The box is a single point, yet vertices 1 and 3 are expected too, because a run covers whole
    // cells and does not test each vertex.
    grid.ForEachRunInBox({0, 0, 0}, {0, 0, 0}, [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t e = first; e < last; ++e) {
            firstCell.push_back(grid.order()[e]);
        }
    });
    EXPECT_EQ(firstCell, (std::vector<std::uint32_t>{0, 1, 3}));
}

TEST(VertexGrid, RandomBoxesVisitEveryVertexInside) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
    std::vector<glm::vec3> cloud(3000);
    for (glm::vec3& v : cloud) {
        v = {coordinate(random), coordinate(random) * 0.25f, coordinate(random)};
    }
    std::vector<glm::vec3> plane(400);  // flat in y: one layer of cells
    for (glm::vec3& v : plane) {
        v = {coordinate(random), 1.5f, coordinate(random)};
    }
    const std::vector<glm::vec3> point(10, glm::vec3(2, -1, 3));  // every vertex the same
    const struct {
        const char* name;
        const std::vector<glm::vec3>* vertices;
        float cellSize;
    } cases[] = {{"cloud", &cloud, 0.5f},
                 {"coarse", &cloud, 10.0f},
                 {"plane", &plane, 0.3f},
                 {"point", &point, 1.0f},
                 {"tiny cells", &cloud, 1e-4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VertexGrid grid;
        grid.Build(*c.vertices, c.cellSize);
        const glm::ivec3 dims = grid.dims();
        // The grid must limit its cell count whatever size is asked for. Cells of 1e-4 over the
        // cloud's extent of about 8 x 2 x 8 would number around 1.3e14, while 3000 vertices allow
        // 10096. The cast comes first so that the product is formed in double and cannot overflow
        // an int.
        EXPECT_LE(static_cast<double>(dims.x) * dims.y * dims.z,
                  2.0 * static_cast<double>(c.vertices->size()) + 4096.0);
        for (int trial = 0; trial < 200; ++trial) {
            // Corners on vertices test the closed box; others fall anywhere, also outside.
            const glm::vec3 a =
                trial % 3 == 0
                    ? (*c.vertices)[static_cast<std::size_t>(trial) % c.vertices->size()]
                    : glm::vec3(coordinate(random), coordinate(random), coordinate(random)) * 1.3f;
            const glm::vec3 size(std::abs(coordinate(random)) * 0.4f,
                                 std::abs(coordinate(random)) * 0.4f,
                                 std::abs(coordinate(random)) * 0.4f);
            // Every fifth trial makes the chosen point the high corner instead of the low one.
            // Trial 3 puts lo on vertex 3, and trial 15 puts hi on vertex 15, so both closed faces
            // are tested.
            const glm::vec3 lo = trial % 5 == 0 ? a - size : a;
            ExpectBoxCovered(grid, *c.vertices, lo, trial % 5 == 0 ? a : a + size);
        }
        // Corners this far out, divided by the cell size, do not fit in an int, and the walk must
        // still reach every vertex.
        ExpectBoxCovered(grid, *c.vertices, glm::vec3(-1e30f), glm::vec3(1e30f));
    }
}

TEST(VertexGrid, RandomBallsVisitEveryVertexInsideAndNoMoreThanTheirBox) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<glm::vec3> cloud(3000);
    for (glm::vec3& v : cloud) {
        v = {coordinate(random), coordinate(random) * 0.25f, coordinate(random)};
    }
    std::vector<glm::vec3> line(2000);  // a long thin item: many cells along x
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The line is about 26 units long, so cells of 0.01 would make some 2600 along x, with
        // gaps because the vertices stand 0.013 apart.
        line[i] = {static_cast<float>(i) * 0.013f, unit(random) * 0.01f, 0.0f};
    }
    const struct {
        const char* name;
        const std::vector<glm::vec3>* vertices;
        float cellSize;
    } cases[] = {{"cloud, cells of a radius", &cloud, 0.5f},
                 {"cloud, half-radius cells", &cloud, 0.25f},
                 {"cloud, coarse", &cloud, 10.0f},
                 {"line", &line, 0.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VertexGrid grid;
        grid.Build(*c.vertices, c.cellSize);
        for (int trial = 0; trial < 300; ++trial) {
            const float radius = 0.02f + 1.5f * unit(random);
            const glm::vec3& on =
                (*c.vertices)[static_cast<std::size_t>(trial * 7) % c.vertices->size()];
            // On a vertex, exactly a radius from one (along an axis), or anywhere.
            const glm::vec3 center =
                trial % 3 == 0 ? on
                : trial % 3 == 1
                    ? on + glm::vec3(trial % 2 ? radius : 0.0f, 0.0f, trial % 2 ? 0.0f : -radius)
                    : glm::vec3(coordinate(random), coordinate(random) * 0.3f, coordinate(random));
            // The ball's bounding box goes to both walks, so their entry counts can be compared.
            const glm::vec3 lo = center - glm::vec3(radius);
            const glm::vec3 hi = center + glm::vec3(radius);
            std::vector<bool> visited(c.vertices->size(), false);
            std::size_t ballEntries = 0;
            grid.ForEachRunInBall(
                lo, hi, center, radius, [&](std::uint32_t first, std::uint32_t last) {
                    ASSERT_LT(first, last);
                    ballEntries += last - first;
                    for (std::uint32_t e = first; e < last; ++e) {
                        ASSERT_FALSE(visited[grid.order()[e]]) << "entry visited twice";
                        visited[grid.order()[e]] = true;
                    }
                });
            std::size_t boxEntries = 0;
            grid.ForEachRunInBox(lo, hi, [&](std::uint32_t first, std::uint32_t last) {
                boxEntries += last - first;
            });
            // Skipping cells the ball cannot reach may only lower the count, never raise it above
            // the box walk.
            EXPECT_LE(ballEntries, boxEntries);
            for (std::size_t i = 0; i < c.vertices->size(); ++i) {
                // Only missed vertices fail here. A visited vertex outside the ball is allowed, as
                // its cell may straddle the surface.
                if (glm::distance((*c.vertices)[i], center) <= radius) {
                    ASSERT_TRUE(visited[i]) << "vertex " << i << " inside the ball (trial " << trial
                                            << ") was not visited";
                }
            }
        }
    }
}

TEST(VertexGrid, BoxesOffTheGridOrNotFiniteVisitNothing) {
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}};
    VertexGrid grid;
    grid.Build(vertices, 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        // The vertices span 0 to 2 in x and 0 to 1 in y and z. The second box ends at x = -0.01,
        // which is -0.02 cells and would truncate to cell 0, so a box off the grid has to be told
        // apart before its corners become cell indices.
        glm::vec3 lo, hi;
    } boxes[] = {{{3, 0, 0}, {4, 1, 1}},
                 {{-2, -2, -2}, {-0.01f, 5, 5}},
                 {{0, 0, 0}, {nan, 1, 1}},
                 {{inf, 0, 0}, {inf, 1, 1}},
                 {{0, 1.5f, 0}, {2, 3, 1}}};
    for (const auto& box : boxes) {
        int runs = 0;
        grid.ForEachRunInBox(box.lo, box.hi, [&](std::uint32_t, std::uint32_t) { ++runs; });
        EXPECT_EQ(runs, 0) << box.lo.x << " " << box.lo.y << " " << box.hi.x;
    }
    int all = 0;
    // Infinite corners are not refused as such: this box encloses the grid and must yield all
    // three vertices.
    grid.ForEachRunInBox(
        {-inf, -inf, -inf}, {inf, inf, inf},
        [&](std::uint32_t first, std::uint32_t last) { all += static_cast<int>(last - first); });
    EXPECT_EQ(all, 3);
}

TEST(VertexGrid, RejectsBadCellSizesAndEmptyInput) {
    VertexGrid grid;
    for (const float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()}) {
        // The vertex list is valid, so the exception can come only from the cell size.
        EXPECT_THROW(grid.Build(std::vector<glm::vec3>{{0, 0, 0}}, size), std::invalid_argument);
    }
    // Empty input is no error, even on a grid whose earlier builds threw, and walking the result
    // makes no callbacks.
    grid.Build({}, 1.0f);
    EXPECT_TRUE(grid.empty());
    int runs = 0;
    grid.ForEachRunInBox(glm::vec3(-1), glm::vec3(1),
                         [&](std::uint32_t, std::uint32_t) { ++runs; });
    EXPECT_EQ(runs, 0);
}

TEST(VertexGrid, HugeCoordinatesStillBuild) {
    const float big = std::numeric_limits<float>::max();
    // The extent in x is twice the largest float, which overflows to infinity in float arithmetic,
    // yet all four vertices are finite and must be kept.
    const std::vector<glm::vec3> vertices = {{-big, 0, 0}, {big, 0, 0}, {0, big, -big}, {1, 2, 3}};
    VertexGrid grid;
    grid.Build(vertices, 1.0f);
    EXPECT_EQ(grid.order().size(), 4u);
    ExpectBoxCovered(grid, vertices, glm::vec3(-big), glm::vec3(big));
    // A point box on the one small vertex checks that it is still found in a grid stretched this
    // far.
    ExpectBoxCovered(grid, vertices, {1, 2, 3}, {1, 2, 3});
}

}  // namespace
