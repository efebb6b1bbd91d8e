#include "game/gameplay/VertexPaint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_access.hpp>

// Both paint forms go through these few functions, so they run the same float operations and
// agree bit for bit (this file is built without floating-point contraction, see game/).
namespace {

float WorldDistance(const glm::mat4& localToWorld, const glm::vec3& local, const glm::vec3& hit) {
    const glm::vec3 world = glm::vec3(localToWorld * glm::vec4(local, 1.0f));
    return glm::length(world - hit);
}

// One channel at a time: a + (b - a) * t.
glm::vec4 BlendTowardsClean(const glm::vec4& color, float t) {
    return color + (VertexPaint::cleanColor - color) * t;
}

bool IsClean(const glm::vec4& color) {
    return color.g > VertexPaint::cleanGreen;
}

float Fraction(std::size_t count, std::size_t total) {
    return total == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(total);
}

float RoundDown(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) > value) {
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    }
    return f;
}

float RoundUp(double value) {
    float f = static_cast<float>(value);
    if (static_cast<double>(f) < value) {
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    }
    return f;
}

// A box in the item's local space holding every vertex whose computed world distance to `hit`
// can be below `radius`: the world sphere, widened by a margin far above the float error of the
// distance, mapped back through the inverse of the linear part. Its half-size on local axis j is
// radius * |row j of the inverse|, which bounds the sphere under any rotation, non-uniform scale
// or shear. False when the matrix cannot be inverted reliably; the caller then visits everything.
bool LocalSearchBox(const glm::mat4& localToWorld, const glm::vec3& hit, float radius,
                    float localMagnitude, glm::vec3& lo, glm::vec3& hi) {
    const glm::dmat3 linear{glm::mat3(localToWorld)};
    const glm::dvec3 translation{glm::vec3(localToWorld[3])};
    const double det = glm::determinant(linear);
    if (!std::isfinite(det) || det == 0.0) {
        return false;
    }
    const glm::dmat3 inverse = glm::inverse(linear);
    double linearNorm = 0.0;
    double inverseNorm = 0.0;
    for (int c = 0; c < 3; ++c) {
        linearNorm += glm::dot(linear[c], linear[c]);
        inverseNorm += glm::dot(inverse[c], inverse[c]);
    }
    linearNorm = std::sqrt(linearNorm);
    inverseNorm = std::sqrt(inverseNorm);
    if (!std::isfinite(inverseNorm) || linearNorm * inverseNorm > 1e8) {
        return false;
    }
    const glm::dvec3 hitD(hit);
    const double vertexMagnitude = std::sqrt(3.0) * static_cast<double>(localMagnitude);
    const double margin = 1e-5 * (static_cast<double>(radius) + glm::length(hitD) +
                                  glm::length(translation) + linearNorm * vertexMagnitude);
    const double reach = static_cast<double>(radius) + margin;
    const glm::dvec3 center = inverse * (hitD - translation);
    for (int j = 0; j < 3; ++j) {
        const double half = reach * glm::length(glm::row(inverse, j));
        lo[j] = RoundDown(center[j] - half);
        hi[j] = RoundUp(center[j] + half);
    }
    return true;
}

}  // namespace

void VertexPaint::Setup(std::span<const glm::vec3> vertices, float localRadius) {
    const float cellSize =
        std::isfinite(localRadius) && localRadius > 0.0f ? localRadius * cellsPerRadius : 1.0f;
    grid_.Build(vertices, cellSize);
    const glm::vec3 extent = glm::max(glm::abs(grid_.boundsMin()), glm::abs(grid_.boundsMax()));
    localMagnitude_ = std::max({extent.x, extent.y, extent.z});
    colors_.assign(vertices.size(), dirtyColor);
    cleanCount_ = 0;
    changedBegin_ = changedEnd_ = 0;
    MarkChanged(0, colors_.size());
}

void VertexPaint::ResetToRed() {
    std::fill(colors_.begin(), colors_.end(), dirtyColor);
    cleanCount_ = 0;
    MarkChanged(0, colors_.size());
}

float VertexPaint::cleanFraction() const {
    return Fraction(cleanCount_, colors_.size());
}

VertexPaint::Result VertexPaint::Paint(const glm::mat4& localToWorld, const glm::vec3& hitPoint,
                                       float radius) {
    Result result;
    result.mudPoint = hitPoint;
    std::size_t first = std::numeric_limits<std::size_t>::max();
    std::size_t last = 0;
    if (radius > 0.0f && !grid_.empty()) {
        // Local copies: the colour writes below cannot alias them, so they stay in registers.
        const glm::mat4 m = localToWorld;
        const glm::vec3 p = hitPoint;
        const float r = radius;
        const std::span<const std::uint32_t> order = grid_.order();
        const std::span<const glm::vec3> positions = grid_.positions();
        glm::vec4* colors = colors_.data();
        std::size_t painted = 0;
        std::size_t mud = 0;
        std::ptrdiff_t cleanDelta = 0;
        std::size_t visited = 0;
        const auto paintRun = [&](std::uint32_t begin, std::uint32_t end) {
            visited += end - begin;
            for (std::uint32_t e = begin; e < end; ++e) {
                const float d = WorldDistance(m, positions[e], p);
                if (d < r) {
                    const std::uint32_t i = order[e];
                    glm::vec4& color = colors[i];
                    mud += color.r > mudRed ? 1 : 0;
                    const bool wasClean = IsClean(color);
                    color = BlendTowardsClean(color, 1.0f - d / r);
                    cleanDelta += static_cast<int>(IsClean(color)) - static_cast<int>(wasClean);
                    first = std::min<std::size_t>(first, i);
                    last = std::max<std::size_t>(last, i);
                    ++painted;
                }
            }
        };
        glm::vec3 lo, hi;
        if (LocalSearchBox(m, p, r, localMagnitude_, lo, hi)) {
            grid_.ForEachRunInBox(lo, hi, paintRun);
        } else {
            paintRun(0, static_cast<std::uint32_t>(order.size()));
        }
        result.paintedCount = painted;
        result.visitedCount = visited;
        result.mudCount = mud;
        cleanCount_ =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cleanCount_) + cleanDelta);
    }
    if (result.paintedCount > 0) {
        result.changed = {first, last + 1 - first};
        MarkChanged(first, last + 1);
    }
    result.cleanCount = cleanCount_;
    result.cleanFraction = cleanFraction();
    return result;
}

VertexPaint::Result VertexPaint::PaintAllVertices(std::span<const glm::vec3> vertices,
                                                  std::span<glm::vec4> colors,
                                                  const glm::mat4& localToWorld,
                                                  const glm::vec3& hitPoint, float radius) {
    Result result;
    result.mudPoint = hitPoint;
    const std::size_t n = std::min(vertices.size(), colors.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float d = WorldDistance(localToWorld, vertices[i], hitPoint);
        if (d < radius) {
            if (colors[i].r > mudRed) {
                ++result.mudCount;
            }
            colors[i] = BlendTowardsClean(colors[i], 1.0f - d / radius);
            ++result.paintedCount;
        }
        if (IsClean(colors[i])) {
            ++count;
        }
    }
    result.visitedCount = n;
    result.cleanCount = count;
    result.cleanFraction = Fraction(count, n);
    result.changed = {0, n};
    return result;
}

Engine::Mesh::Range VertexPaint::pendingChanges() const {
    return {changedBegin_, changedEnd_ - changedBegin_};
}

void VertexPaint::MarkChanged(std::size_t first, std::size_t end) {
    if (first >= end) {
        return;
    }
    if (changedBegin_ == changedEnd_) {
        changedBegin_ = first;
        changedEnd_ = end;
    } else {
        changedBegin_ = std::min(changedBegin_, first);
        changedEnd_ = std::max(changedEnd_, end);
    }
}

void VertexPaint::WriteChangesTo(Engine::Mesh& mesh) {
    const Engine::Mesh::Range range = pendingChanges();
    if (mesh.colors().size() != colors_.size()) {
        mesh.SetColors(colors_);
    } else if (range.count > 0) {
        std::copy_n(colors_.begin() + static_cast<std::ptrdiff_t>(range.first), range.count,
                    mesh.MutableColors().begin() + static_cast<std::ptrdiff_t>(range.first));
        mesh.MarkColorsChanged(range.first, range.count);
    }
    changedBegin_ = changedEnd_ = 0;
}
