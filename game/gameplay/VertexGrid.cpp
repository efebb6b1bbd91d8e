/*
 * Sorts points into a uniform grid of cubic cells kept in flat arrays. The vertices of cell c fill
 * the slots from cellStart_[c] up to, not including, cellStart_[c + 1]; order_ holds their
 * original indices and x_, y_, z_ copies of their positions. Build measures the box of the finite
 * vertices, settles the cell size, then fills the arrays with a counting sort. Vertices that move
 * afterwards need another Build.
 */
#include "game/gameplay/VertexGrid.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void VertexGrid::Clear() {
    cellStart_.clear();
    order_.clear();
    x_.clear();
    y_.clear();
    z_.clear();
    min_ = max_ = glm::vec3(0.0f);
    dims_ = glm::ivec3(0);
    cellSize_ = inverseCellSize_ = 0.0f;
    occupiedCells_ = 0;
}

void VertexGrid::Build(std::span<const glm::vec3> vertices, float cellSize) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        throw std::invalid_argument("VertexGrid: cell size must be positive and finite, got " +
                                    std::to_string(cellSize));
    }
    // The highest 32-bit value stays free because kLeftOut marks skipped vertices with it.
    if (vertices.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("VertexGrid: too many vertices for 32-bit indices");
    }
    // Comes after the checks, so a rejected argument leaves the earlier grid intact.
    Clear();

    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    std::size_t finite = 0;
    for (const glm::vec3& v : vertices) {
        if (IsFinite(v)) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
            ++finite;
        }
    }
    // With no finite vertex the grid stays cleared: dims_ is zero and cellStart_ is empty, without
    // even the closing entry.
    if (finite == 0) {
        return;
    }
    min_ = lo;
    max_ = hi;

    // Grow the cells until the grid is at most about twice as large as the vertex count. Boxes
    // too large for float arithmetic end in one cell.
    const double maxCells = 2.0 * static_cast<double>(finite) + 4096.0;
    double size = cellSize;
    bool fits = false;
    for (int attempt = 0; attempt < 256 && !fits; ++attempt) {
        cellSize_ = static_cast<float>(size);
        inverseCellSize_ = 1.0f / cellSize_;
        double cells = 1.0;
        for (int axis = 0; axis < 3; ++axis) {
            const float span = std::floor((max_[axis] - min_[axis]) * inverseCellSize_);
            cells *= static_cast<double>(span) + 1.0;
        }
        fits = cells <= maxCells;  // false for NaN and infinity
        if (!fits) {
            const double grow = cells / maxCells;
            // The cube root spreads the excess over three axes. For 1000 vertices in a box 100
            // wide with cell size 1, 101 cubed cells exceed the limit of 6096 by 169 times, so the
            // size becomes about 5.53; that gives 19 cubed, still too many, and the next size,
            // 5.75, fits with 18 cubed. The 1.01 floor keeps the size growing when the excess is
            // tiny or NaN.
            size *= grow > 1e18 ? 1e6 : (grow >= 1.01 ? std::cbrt(grow) : 1.01);
        }
    }
    if (!fits) {
        cellSize_ = std::numeric_limits<float>::infinity();
        inverseCellSize_ = 0.0f;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float span = std::floor((max_[axis] - min_[axis]) * inverseCellSize_);
        // In the one-cell fallback an infinite extent times 0 is NaN, which fails this comparison
        // and gives 1.
        dims_[axis] = span > 0.0f ? static_cast<int>(span) + 1 : 1;
    }
    const std::size_t cellCount = static_cast<std::size_t>(dims_.x) *
                                  static_cast<std::size_t>(dims_.y) *
                                  static_cast<std::size_t>(dims_.z);

    // Counting sort of the vertices by cell; stable, so a cell keeps its vertices in index order.
    constexpr std::uint32_t kLeftOut = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> cellOfVertex(vertices.size());
    cellStart_.assign(cellCount + 1, 0);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!IsFinite(vertices[i])) {
            cellOfVertex[i] = kLeftOut;
            continue;
        }
        const glm::ivec3 c = CellOf(vertices[i]);
        const auto cell = static_cast<std::uint32_t>(
            (static_cast<std::size_t>(c.z) * static_cast<std::size_t>(dims_.y) +
             static_cast<std::size_t>(c.y)) *
                static_cast<std::size_t>(dims_.x) +
            static_cast<std::size_t>(c.x));
        cellOfVertex[i] = cell;
        // Counted one entry ahead, so the running sum below turns counts into starts: cells
        // holding 2, 0 and 1 vertices give 0, 2, 0, 1 and then 0, 2, 2, 3.
        ++cellStart_[cell + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c) {
        // Has to read the count before the next line turns it into a sum.
        occupiedCells_ += cellStart_[c + 1] != 0 ? 1 : 0;
        cellStart_[c + 1] += cellStart_[c];
    }
    order_.resize(finite);
    x_.resize(finite);
    y_.resize(finite);
    z_.resize(finite);
    // cellStart_[c] walks through cell c while filling and ends at the next cell's start; the
    // shift afterwards restores the starts.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::uint32_t cell = cellOfVertex[i];
        if (cell == kLeftOut) {
            continue;
        }
        const std::uint32_t slot = cellStart_[cell]++;
        order_[slot] = static_cast<std::uint32_t>(i);
        x_[slot] = vertices[i].x;
        y_[slot] = vertices[i].y;
        z_[slot] = vertices[i].z;
    }
    // Runs from the top down so that each entry is read before it is overwritten; in the example
    // 2, 2, 3, 3 becomes 0, 2, 2, 3 again.
    for (std::size_t c = cellCount; c > 0; --c) {
        cellStart_[c] = cellStart_[c - 1];
    }
    cellStart_[0] = 0;
}
