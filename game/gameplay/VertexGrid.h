#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

// A uniform grid over a mesh's vertices in the mesh's own (local) space, built once per level so
// a paint visits only the vertices near its hit point. The grid keeps a copy of the positions in
// cell order (x fastest, then y, then z), one array per coordinate so a run is measured four or
// more at a time, and the vertices of one row of cells are one contiguous run of entries.
// Vertices with a non-finite coordinate are left out: no paint can reach them.
class VertexGrid {
public:
    // Bins `vertices` (local units) into cubes of side `cellSize` (> 0). When that would make more
    // cells than about twice the vertex count plus a few thousand, the cells grow to keep the grid
    // small.
    void Build(std::span<const glm::vec3> vertices, float cellSize);
    void Clear();

    bool empty() const { return order_.empty(); }
    // Entries: the vertex index and local coordinates of each binned vertex, in cell order.
    std::span<const std::uint32_t> order() const { return order_; }
    std::span<const float> x() const { return x_; }
    std::span<const float> y() const { return y_; }
    std::span<const float> z() const { return z_; }
    glm::vec3 position(std::size_t entry) const { return {x_[entry], y_[entry], z_[entry]}; }
    // The side of a cell actually used (local units) and the cell counts along x, y and z.
    float cellSize() const { return cellSize_; }
    glm::ivec3 dims() const { return dims_; }
    // Cells that hold at least one vertex.
    std::size_t occupiedCellCount() const { return occupiedCells_; }
    // Box of the binned vertices (local units).
    const glm::vec3& boundsMin() const { return min_; }
    const glm::vec3& boundsMax() const { return max_; }

    // Calls visit(first, last) for every row of cells that overlaps the box [lo, hi] (local
    // units), with [first, last) the row's entries. Every binned vertex inside the box lies in
    // one of the visited runs (cells are whole, so the runs also hold vertices near the box).
    // Nothing is visited when the box misses the grid or is not finite. Allocates nothing.
    template <class Visit>
    void ForEachRunInBox(const glm::vec3& lo, const glm::vec3& hi, Visit&& visit) const {
        if (order_.empty() || !(lo.x <= max_.x && lo.y <= max_.y && lo.z <= max_.z &&
                                hi.x >= min_.x && hi.y >= min_.y && hi.z >= min_.z)) {
            return;  // also false for NaN
        }
        const glm::ivec3 a = CellOf(lo);
        const glm::ivec3 b = CellOf(hi);
        for (int z = a.z; z <= b.z; ++z) {
            for (int y = a.y; y <= b.y; ++y) {
                const std::size_t row =
                    (static_cast<std::size_t>(z) * static_cast<std::size_t>(dims_.y) +
                     static_cast<std::size_t>(y)) *
                    static_cast<std::size_t>(dims_.x);
                const std::uint32_t first = cellStart_[row + static_cast<std::size_t>(a.x)];
                const std::uint32_t last = cellStart_[row + static_cast<std::size_t>(b.x) + 1];
                if (first != last) {
                    visit(first, last);
                }
            }
        }
    }

    // As ForEachRunInBox, but a row is visited only where it can hold a point within `radius` of
    // `center` (local units, finite, radius > 0): rows farther than that are skipped and each
    // row's run is cut to the cells the ball spans along x. Every binned vertex inside both the
    // box and the ball lies in one of the visited runs. Allocates nothing.
    template <class Visit>
    void ForEachRunInBall(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& center,
                          float radius, Visit&& visit) const {
        if (!(inverseCellSize_ > 0.0f) || !(radius > 0.0f) ||
            !std::isfinite(center.x + center.y + center.z + radius)) {
            ForEachRunInBox(lo, hi, visit);
            return;
        }
        if (order_.empty() || !(lo.x <= max_.x && lo.y <= max_.y && lo.z <= max_.z &&
                                hi.x >= min_.x && hi.y >= min_.y && hi.z >= min_.z)) {
            return;
        }
        const glm::ivec3 a = CellOf(lo);
        const glm::ivec3 b = CellOf(hi);
        // In cell units; the slack covers the rounding of the binning (relative to the cell
        // index), far below a cell.
        const double inverse = static_cast<double>(inverseCellSize_);
        const glm::dvec3 c = (glm::dvec3(center) - glm::dvec3(min_)) * inverse;
        const double reach = static_cast<double>(radius) * inverse;
        const double reachSquared = reach * reach;
        const double slack =
            1e-2 + 1e-6 * static_cast<double>(std::max({dims_.x, dims_.y, dims_.z}));
        // Distance from `at` to the cell `index` of an axis of `dim` cells (the edge cells hold
        // everything beyond them).
        const auto gap = [slack](double at, int index, int dim) {
            double d = 0.0;
            if (index > 0) {
                d = std::max(d, static_cast<double>(index) - at);
            }
            if (index < dim - 1) {
                d = std::max(d, at - static_cast<double>(index + 1));
            }
            return std::max(0.0, d - slack);
        };
        for (int z = a.z; z <= b.z; ++z) {
            const double dz = gap(c.z, z, dims_.z);
            const double acrossZ = reachSquared - dz * dz;
            if (!(acrossZ >= 0.0)) {
                continue;
            }
            for (int y = a.y; y <= b.y; ++y) {
                const std::size_t row =
                    (static_cast<std::size_t>(z) * static_cast<std::size_t>(dims_.y) +
                     static_cast<std::size_t>(y)) *
                    static_cast<std::size_t>(dims_.x);
                // Most rows of the box miss a surface's vertices altogether: two loads say so.
                if (cellStart_[row + static_cast<std::size_t>(a.x)] ==
                    cellStart_[row + static_cast<std::size_t>(b.x) + 1]) {
                    continue;
                }
                const double dy = gap(c.y, y, dims_.y);
                const double across = acrossZ - dy * dy;
                if (!(across >= 0.0)) {
                    continue;
                }
                const double half = std::sqrt(across) + slack;
                const double from = std::floor(c.x - half);
                const double to = std::floor(c.x + half);
                const int x0 = from > static_cast<double>(a.x) ? static_cast<int>(from) : a.x;
                const int x1 = to < static_cast<double>(b.x) ? static_cast<int>(to) : b.x;
                if (x0 > x1) {
                    continue;
                }
                const std::uint32_t first = cellStart_[row + static_cast<std::size_t>(x0)];
                const std::uint32_t last = cellStart_[row + static_cast<std::size_t>(x1) + 1];
                if (first != last) {
                    visit(first, last);
                }
            }
        }
    }

private:
    // The same float operations bin a vertex and a query corner, so a vertex at or inside a
    // corner never lands outside the corners' cells (rounding is monotonic).
    int Axis(float value, float origin, int dim) const {
        const float cell = std::floor((value - origin) * inverseCellSize_);
        if (!(cell > 0.0f)) {
            return 0;
        }
        return cell >= static_cast<float>(dim) ? dim - 1 : static_cast<int>(cell);
    }
    glm::ivec3 CellOf(const glm::vec3& p) const {
        return {Axis(p.x, min_.x, dims_.x), Axis(p.y, min_.y, dims_.y), Axis(p.z, min_.z, dims_.z)};
    }

    std::vector<std::uint32_t> cellStart_;  // per cell, its first entry; one more at the end
    std::vector<std::uint32_t> order_;
    std::vector<float> x_, y_, z_;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
    glm::ivec3 dims_{0};
    float cellSize_ = 0.0f;
    float inverseCellSize_ = 0.0f;
    std::size_t occupiedCells_ = 0;
};
