#include "game/gameplay/VertexPaint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/gtc/matrix_access.hpp>

// Both paint forms go through these few functions, so they run the same float operations and
// agree bit for bit (this file is built without floating-point contraction: game/CMakeLists.txt).
namespace {

// The local-to-world matrix applied to a point, in the order of the matrix-vector product (the
// columns times x and y summed, plus the columns times z and 1 summed), so it equals what the
// item's transform computes for the point.
inline glm::vec3 WorldPoint(const glm::mat4& m, const glm::vec3& v) {
    return {(m[0][0] * v.x + m[1][0] * v.y) + (m[2][0] * v.z + m[3][0]),
            (m[0][1] * v.x + m[1][1] * v.y) + (m[2][1] * v.z + m[3][1]),
            (m[0][2] * v.x + m[1][2] * v.y) + (m[2][2] * v.z + m[3][2])};
}

// Squared world distance; the distance is its square root, as glm::length computes it.
inline float DistanceSquared(const glm::vec3& world, const glm::vec3& hit) {
    const glm::vec3 d = world - hit;
    return d.x * d.x + d.y * d.y + d.z * d.z;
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
                    float localMagnitude, glm::vec3& lo, glm::vec3& hi, glm::vec3& ballCenter,
                    float& ballRadius) {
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
    // The ball in local space that holds the sphere's preimage: a local distance d is at most
    // |inverse| (spectral norm) times the world one, and the largest eigenvalue of
    // inverse^T inverse is at most its largest absolute row sum (exact for a rotation with a
    // uniform scale, the turntable's case).
    const glm::dmat3 gram = glm::transpose(inverse) * inverse;
    double rowSum = 0.0;
    for (int i = 0; i < 3; ++i) {
        rowSum =
            std::max(rowSum, std::abs(gram[0][i]) + std::abs(gram[1][i]) + std::abs(gram[2][i]));
    }
    ballCenter = glm::vec3(center);
    ballRadius = RoundUp(reach * std::sqrt(rowSum) * (1.0 + 1e-9) +
                         glm::length(center - glm::dvec3(ballCenter)));
    return true;
}

}  // namespace

void VertexPaint::Setup(std::shared_ptr<Engine::Mesh> mesh, float localRadius) {
    if (!mesh) {
        throw std::invalid_argument("VertexPaint::Setup: no mesh");
    }
    mesh_ = std::move(mesh);
    const std::vector<glm::vec3>& vertices = mesh_->vertices();
    const float cellSize =
        std::isfinite(localRadius) && localRadius > 0.0f ? localRadius * cellsPerRadius : 1.0f;
    grid_.Build(vertices, cellSize);
    const glm::vec3 extent = glm::max(glm::abs(grid_.boundsMin()), glm::abs(grid_.boundsMax()));
    localMagnitude_ = std::max({extent.x, extent.y, extent.z});
    vertexCount_ = vertices.size();
    geometryVersion_ = mesh_->geometryVersion();
    ResetToRed();
}

void VertexPaint::ResetToRed() {
    if (!mesh_) {
        return;
    }
    std::vector<glm::vec4>& colors = mesh_->MutableColors();
    colors.assign(vertexCount_, dirtyColor);
    mesh_->MarkColorsChanged(0, colors.size());
    cleanCount_ = 0;
}

std::span<const glm::vec4> VertexPaint::colors() const {
    if (!mesh_) {
        return {};
    }
    return mesh_->colors();
}

float VertexPaint::cleanFraction() const {
    return Fraction(cleanCount_, vertexCount_);
}

VertexPaint::Result VertexPaint::Paint(const glm::mat4& localToWorld, const glm::vec3& hitPoint,
                                       float radius) {
    Result result;
    result.mudPoint = hitPoint;
    if (mesh_ &&
        (mesh_->geometryVersion() != geometryVersion_ || mesh_->colors().size() != vertexCount_)) {
        throw std::logic_error("VertexPaint: the mesh '" + mesh_->name +
                               "' changed since Setup; set it up again");
    }
    std::size_t first = std::numeric_limits<std::size_t>::max();
    std::size_t last = 0;
    if (radius > 0.0f && !grid_.empty()) {
        // Local copies: the colour writes below cannot alias them, so they stay in registers.
        const glm::mat4 m = localToWorld;
        const glm::vec3 p = hitPoint;
        const float r = radius;
        // No vertex at or beyond r (as a real number) can pass d < r, and this bound is at least
        // r squared, so the square root is taken only near the sphere.
        const float reachSquared = RoundUp(static_cast<double>(r) * static_cast<double>(r));
        const std::uint32_t* order = grid_.order().data();
        const float* xs = grid_.x().data();
        const float* ys = grid_.y().data();
        const float* zs = grid_.z().data();
        glm::vec4* colors = mesh_->MutableColors().data();
        std::uint8_t* marks = mesh_->colorBlockMarks();
        std::size_t painted = 0;
        std::size_t visited = 0;
        std::size_t mud = 0;
        std::ptrdiff_t cleanDelta = 0;
        // Three steps per chunk of a run: measure every entry (a loop the compiler vectorises),
        // keep those near the sphere without branching on each, then paint those, nearly all of
        // which are inside.
        constexpr std::uint32_t kChunk = 256;
        float squared[kChunk];
        std::uint32_t nearEntry[kChunk];
        const auto paintRun = [&](std::uint32_t begin, std::uint32_t end) {
            visited += end - begin;
            for (std::uint32_t chunk = begin; chunk < end; chunk += kChunk) {
                const std::uint32_t count = std::min(end - chunk, kChunk);
                const float* cx = xs + chunk;
                const float* cy = ys + chunk;
                const float* cz = zs + chunk;
                for (std::uint32_t k = 0; k < count; ++k) {
                    squared[k] = DistanceSquared(WorldPoint(m, {cx[k], cy[k], cz[k]}), p);
                }
                std::uint32_t nearCount = 0;
                for (std::uint32_t k = 0; k < count; ++k) {
                    nearEntry[nearCount] = k;
                    nearCount += squared[k] < reachSquared ? 1 : 0;
                }
                for (std::uint32_t n = 0; n < nearCount; ++n) {
                    const std::uint32_t k = nearEntry[n];
                    const float d = std::sqrt(squared[k]);
                    if (d < r) {
                        const std::uint32_t i = order[chunk + k];
                        glm::vec4& color = colors[i];
                        mud += color.r > mudRed ? 1 : 0;
                        const bool wasClean = IsClean(color);
                        color = BlendTowardsClean(color, 1.0f - d / r);
                        cleanDelta += static_cast<int>(IsClean(color)) - static_cast<int>(wasClean);
                        first = std::min<std::size_t>(first, i);
                        last = std::max<std::size_t>(last, i);
                        marks[i / Engine::Mesh::kColorBlock] = 1;
                        ++painted;
                    }
                }
            }
        };
        glm::vec3 lo, hi, ballCenter;
        float ballRadius = 0.0f;
        if (LocalSearchBox(m, p, r, localMagnitude_, lo, hi, ballCenter, ballRadius)) {
            grid_.ForEachRunInBall(lo, hi, ballCenter, ballRadius, paintRun);
        } else {
            paintRun(0, static_cast<std::uint32_t>(grid_.order().size()));
        }
        result.paintedCount = painted;
        result.visitedCount = visited;
        result.mudCount = mud;
        cleanCount_ =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cleanCount_) + cleanDelta);
    }
    if (result.paintedCount > 0) {
        result.changed = {first, last + 1 - first};
        mesh_->MarkColorBlocksChanged(first, last + 1 - first);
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
        const float d = std::sqrt(DistanceSquared(WorldPoint(localToWorld, vertices[i]), hitPoint));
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
