#include "game/gameplay/VertexPaint.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/gtc/matrix_access.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// a where the mask is set, b elsewhere.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
#endif

// What the indexed paint adds up over the runs of the grid it visits.
struct PaintTotals {
    std::size_t painted = 0;
    std::size_t visited = 0;
    std::size_t mud = 0;
    std::ptrdiff_t cleanDelta = 0;
    std::size_t first = std::numeric_limits<std::size_t>::max();
    std::size_t last = 0;
};

// The indexed paint over runs of grid entries. Each chunk of a run is measured in one loop the
// compiler vectorises; then, four entries at a time, a group with none near the sphere is passed
// over and the others are painted together (square roots, divisions and the blend are exact in
// every lane, so each lane is the scalar rule bit for bit); a group only partly inside writes the
// others' colours back unchanged and leaves them out of the counts. Entries left over at the end
// of a chunk, and every entry where SSE2 is missing, are painted one by one by the rule itself.
// Nothing here allocates.
class RunPainter {
public:
    RunPainter(const VertexGrid& grid, const glm::mat4& localToWorld, const glm::vec3& hitPoint,
               float radius, glm::vec4* colors, std::uint8_t* marks,
               void (*run)(RunPainter&, std::uint32_t, std::uint32_t))
        : run_(run),
          m_(localToWorld),
          p_(hitPoint),
          r_(radius),
          // No vertex at or beyond r (as a real number) can pass d < r, and this bound is at
          // least r squared, so the square root is taken only near the sphere.
          reachSquared_(RoundUp(static_cast<double>(radius) * static_cast<double>(radius))),
          order_(grid.order().data()),
          xs_(grid.x().data()),
          ys_(grid.y().data()),
          zs_(grid.z().data()),
          colors_(colors),
          marks_(marks) {}

    void operator()(std::uint32_t begin, std::uint32_t end) { run_(*this, begin, end); }

    // The work of one run, inlined into each instruction set's form below.
    [[gnu::always_inline]] inline void PaintRun(std::uint32_t begin, std::uint32_t end) {
        // Locals throughout: the mark stores (bytes, which may alias anything) then force no
        // reloads of what the loops read.
        const glm::mat4 m = m_;
        const glm::vec3 p = p_;
        const float r = r_;
        const float reachSquared = reachSquared_;
        const float* const xs = xs_;
        const float* const ys = ys_;
        const float* const zs = zs_;
        glm::vec4* const colors = colors_;
        std::uint8_t* const marks = marks_;
        PaintTotals t = totals_;
        t.visited += end - begin;
        // One entry by the rule itself.
        const auto paintOne = [&](float squared, std::uint32_t i) __attribute__((always_inline)) {
            const float d = std::sqrt(squared);
            if (d < r) {
                glm::vec4& color = colors[i];
                t.mud += color.r > VertexPaint::mudRed ? 1 : 0;
                const bool wasClean = IsClean(color);
                color = BlendTowardsClean(color, 1.0f - d / r);
                t.cleanDelta += static_cast<int>(IsClean(color)) - static_cast<int>(wasClean);
                t.first = std::min<std::size_t>(t.first, i);
                t.last = std::max<std::size_t>(t.last, i);
                marks[i / Engine::Mesh::kColorBlock] = 1;
                ++t.painted;
            }
        };
        const std::uint32_t* chunkOrder = nullptr;
#if defined(__SSE2__)
        const __m128 reach4 = _mm_set1_ps(reachSquared);
        const __m128 r4 = _mm_set1_ps(r);
        const __m128 one4 = _mm_set1_ps(1.0f);
        const __m128 clean4 = _mm_loadu_ps(&VertexPaint::cleanColor.x);
        const __m128 mudRed4 = _mm_set1_ps(VertexPaint::mudRed);
        const __m128 cleanGreen4 = _mm_set1_ps(VertexPaint::cleanGreen);
        // Vertex indices are compared as signed numbers after flipping their top bit.
        const __m128i bias = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
        const __m128i noLowest = _mm_set1_epi32(std::numeric_limits<std::int32_t>::max());
        __m128i lowest = noLowest;
        __m128i highest = bias;
        __m128i painted4 = _mm_setzero_si128();
        __m128i mud4 = _mm_setzero_si128();
        __m128i cleanDelta4 = _mm_setzero_si128();
        // Four entries of which only some are inside: the same arithmetic, with the colours of
        // the others written back unchanged and left out of every count, and no branch on a lane.
        const auto paintSome = [&](std::uint32_t k, __m128 d, __m128 insideMask, int inside)
            __attribute__((always_inline)) {
            const __m128 blend = _mm_sub_ps(one4, _mm_div_ps(d, r4));
            std::uint32_t index[4];
            __m128 before[4];
            __m128 after[4];
            for (int j = 0; j < 4; ++j) {
                index[j] = chunkOrder[k + static_cast<std::uint32_t>(j)];
                before[j] = _mm_loadu_ps(&colors[index[j]].x);
            }
            after[0] = _mm_shuffle_ps(blend, blend, 0x00);
            after[1] = _mm_shuffle_ps(blend, blend, 0x55);
            after[2] = _mm_shuffle_ps(blend, blend, 0xAA);
            after[3] = _mm_shuffle_ps(blend, blend, 0xFF);
            const __m128 laneMask[4] = {_mm_shuffle_ps(insideMask, insideMask, 0x00),
                                        _mm_shuffle_ps(insideMask, insideMask, 0x55),
                                        _mm_shuffle_ps(insideMask, insideMask, 0xAA),
                                        _mm_shuffle_ps(insideMask, insideMask, 0xFF)};
            for (int j = 0; j < 4; ++j) {
                const __m128 blended =
                    _mm_add_ps(before[j], _mm_mul_ps(_mm_sub_ps(clean4, before[j]), after[j]));
                after[j] = Select(laneMask[j], blended, before[j]);
                _mm_storeu_ps(&colors[index[j]].x, after[j]);
                marks[index[j] / Engine::Mesh::kColorBlock] |=
                    static_cast<std::uint8_t>((inside >> j) & 1);
            }
            const __m128 before01 = _mm_unpacklo_ps(before[0], before[1]);
            const __m128 before23 = _mm_unpacklo_ps(before[2], before[3]);
            const __m128 after01 = _mm_unpacklo_ps(after[0], after[1]);
            const __m128 after23 = _mm_unpacklo_ps(after[2], after[3]);
            const __m128 redBefore = _mm_movelh_ps(before01, before23);
            const __m128 greenBefore = _mm_movehl_ps(before23, before01);
            const __m128 greenAfter = _mm_movehl_ps(after23, after01);
            const __m128i in = _mm_castps_si128(insideMask);
            painted4 = _mm_sub_epi32(painted4, in);
            mud4 = _mm_sub_epi32(
                mud4, _mm_castps_si128(_mm_and_ps(_mm_cmpgt_ps(redBefore, mudRed4), insideMask)));
            cleanDelta4 = _mm_add_epi32(cleanDelta4,
                                        _mm_castps_si128(_mm_cmpgt_ps(greenBefore, cleanGreen4)));
            cleanDelta4 =
                _mm_sub_epi32(cleanDelta4, _mm_castps_si128(_mm_cmpgt_ps(greenAfter, cleanGreen4)));
            const __m128i lanes = _mm_xor_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunkOrder + k)), bias);
            const __m128i low = Select(in, lanes, noLowest);
            lowest = Select(_mm_cmplt_epi32(low, lowest), low, lowest);
            const __m128i high = Select(in, lanes, bias);
            highest = Select(_mm_cmpgt_epi32(high, highest), high, highest);
        };
#endif
        alignas(16) float squared[kChunk];
        for (std::uint32_t chunk = begin; chunk < end; chunk += kChunk) {
            const std::uint32_t count = std::min(end - chunk, kChunk);
            const float* const cx = xs + chunk;
            const float* const cy = ys + chunk;
            const float* const cz = zs + chunk;
            for (std::uint32_t k = 0; k < count; ++k) {
                squared[k] = DistanceSquared(WorldPoint(m, {cx[k], cy[k], cz[k]}), p);
            }
            chunkOrder = order_ + chunk;
            std::uint32_t k = 0;
#if defined(__SSE2__)
            for (; k + 4 <= count; k += 4) {
                const __m128 sq = _mm_load_ps(squared + k);
                const int near = _mm_movemask_ps(_mm_cmplt_ps(sq, reach4));
                if (near == 0) {
                    continue;
                }
                const __m128 d = _mm_sqrt_ps(sq);
                const __m128 insideMask = _mm_cmplt_ps(d, r4);
                const int inside = _mm_movemask_ps(insideMask);
                if (inside != 0xF) {
                    paintSome(k, d, insideMask, inside);
                    continue;
                }
                const __m128 blend = _mm_sub_ps(one4, _mm_div_ps(d, r4));
                const std::uint32_t i0 = chunkOrder[k];
                const std::uint32_t i1 = chunkOrder[k + 1];
                const std::uint32_t i2 = chunkOrder[k + 2];
                const std::uint32_t i3 = chunkOrder[k + 3];
                float* const at0 = &colors[i0].x;
                float* const at1 = &colors[i1].x;
                float* const at2 = &colors[i2].x;
                float* const at3 = &colors[i3].x;
                const __m128 c0 = _mm_loadu_ps(at0);
                const __m128 c1 = _mm_loadu_ps(at1);
                const __m128 c2 = _mm_loadu_ps(at2);
                const __m128 c3 = _mm_loadu_ps(at3);
                // color + (clean - color) * t, channel by channel as BlendTowardsClean.
                const __m128 n0 = _mm_add_ps(
                    c0, _mm_mul_ps(_mm_sub_ps(clean4, c0), _mm_shuffle_ps(blend, blend, 0x00)));
                const __m128 n1 = _mm_add_ps(
                    c1, _mm_mul_ps(_mm_sub_ps(clean4, c1), _mm_shuffle_ps(blend, blend, 0x55)));
                const __m128 n2 = _mm_add_ps(
                    c2, _mm_mul_ps(_mm_sub_ps(clean4, c2), _mm_shuffle_ps(blend, blend, 0xAA)));
                const __m128 n3 = _mm_add_ps(
                    c3, _mm_mul_ps(_mm_sub_ps(clean4, c3), _mm_shuffle_ps(blend, blend, 0xFF)));
                _mm_storeu_ps(at0, n0);
                _mm_storeu_ps(at1, n1);
                _mm_storeu_ps(at2, n2);
                _mm_storeu_ps(at3, n3);
                marks[i0 / Engine::Mesh::kColorBlock] = 1;
                marks[i1 / Engine::Mesh::kColorBlock] = 1;
                marks[i2 / Engine::Mesh::kColorBlock] = 1;
                marks[i3 / Engine::Mesh::kColorBlock] = 1;
                // Red and green before, green after, one vertex per lane.
                const __m128 before01 = _mm_unpacklo_ps(c0, c1);
                const __m128 before23 = _mm_unpacklo_ps(c2, c3);
                const __m128 after01 = _mm_unpacklo_ps(n0, n1);
                const __m128 after23 = _mm_unpacklo_ps(n2, n3);
                const __m128 redBefore = _mm_movelh_ps(before01, before23);
                const __m128 greenBefore = _mm_movehl_ps(before23, before01);
                const __m128 greenAfter = _mm_movehl_ps(after23, after01);
                // A true comparison is -1 in its lane.
                mud4 = _mm_sub_epi32(mud4, _mm_castps_si128(_mm_cmpgt_ps(redBefore, mudRed4)));
                cleanDelta4 = _mm_add_epi32(
                    cleanDelta4, _mm_castps_si128(_mm_cmpgt_ps(greenBefore, cleanGreen4)));
                cleanDelta4 = _mm_sub_epi32(
                    cleanDelta4, _mm_castps_si128(_mm_cmpgt_ps(greenAfter, cleanGreen4)));
                const __m128i index = _mm_xor_si128(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunkOrder + k)), bias);
                const __m128i lower = _mm_cmplt_epi32(index, lowest);
                lowest = _mm_or_si128(_mm_and_si128(lower, index), _mm_andnot_si128(lower, lowest));
                const __m128i higher = _mm_cmpgt_epi32(index, highest);
                highest =
                    _mm_or_si128(_mm_and_si128(higher, index), _mm_andnot_si128(higher, highest));
                painted4 = _mm_sub_epi32(painted4, _mm_set1_epi32(-1));
            }
#endif
            for (; k < count; ++k) {
                if (squared[k] < reachSquared) {
                    paintOne(squared[k], chunkOrder[k]);
                }
            }
        }
#if defined(__SSE2__)
        alignas(16) std::int32_t lanes[5][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), _mm_xor_si128(lowest, bias));
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), _mm_xor_si128(highest, bias));
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), painted4);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[3]), mud4);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[4]), cleanDelta4);
        for (int lane = 0; lane < 4; ++lane) {
            if (lanes[2][lane] > 0) {
                t.first =
                    std::min<std::size_t>(t.first, static_cast<std::uint32_t>(lanes[0][lane]));
                t.last = std::max<std::size_t>(t.last, static_cast<std::uint32_t>(lanes[1][lane]));
            }
            t.painted += static_cast<std::size_t>(lanes[2][lane]);
            t.mud += static_cast<std::size_t>(lanes[3][lane]);
            t.cleanDelta += lanes[4][lane];
        }
#endif
        totals_ = t;
    }

    const PaintTotals& totals() const {
        return totals_;
    }

private:
    static constexpr std::uint32_t kChunk = 256;

    void (*run_)(RunPainter&, std::uint32_t, std::uint32_t);
    glm::mat4 m_;
    glm::vec3 p_;
    float r_;
    float reachSquared_;
    const std::uint32_t* order_;
    const float* xs_;
    const float* ys_;
    const float* zs_;
    glm::vec4* colors_;
    std::uint8_t* marks_;
    PaintTotals totals_;
};

// The same source compiled for wider instruction sets where the machine has them: the measuring
// loop takes eight or sixteen entries at a time and the four-wide painting gets more registers.
// No set fuses a multiply with an add (contraction is off for this file), so all paint alike.
void PaintRunBaseline(RunPainter& painter, std::uint32_t begin, std::uint32_t end) {
    painter.PaintRun(begin, end);
}
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void PaintRunAvx2(RunPainter& painter, std::uint32_t begin,
                                          std::uint32_t end) {
    painter.PaintRun(begin, end);
}
[[gnu::target("arch=x86-64-v4")]] void PaintRunAvx512(RunPainter& painter, std::uint32_t begin,
                                                      std::uint32_t end) {
    painter.PaintRun(begin, end);
}
#endif

struct InstructionSet {
    const char* name;
    bool (*supported)();
    void (*run)(RunPainter&, std::uint32_t, std::uint32_t);
};

// Widest first.
constexpr InstructionSet kInstructionSets[] = {
#if defined(__x86_64__) && defined(__GNUC__)
    // The level's own name is not a feature every compiler's check knows: its AVX-512 parts and
    // the AVX2 level under them, one by one.
    {"x86-64-v4",
     [] {
         return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
                __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2") &&
                __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi") &&
                __builtin_cpu_supports("bmi2");
     },
     PaintRunAvx512},
    {"avx2", [] { return __builtin_cpu_supports("avx2") != 0; }, PaintRunAvx2},
#endif
    {"baseline", [] { return true; }, PaintRunBaseline},
};

// The set in use: the widest the machine has, until UseInstructionSet picks another.
std::atomic<const InstructionSet*> chosenSet{nullptr};

const InstructionSet& ChosenSet() {
    if (const InstructionSet* chosen = chosenSet.load(std::memory_order_relaxed)) {
        return *chosen;
    }
    static const InstructionSet* const widest = [] {
        for (const InstructionSet& set : kInstructionSets) {
            if (set.supported()) {
                return &set;
            }
        }
        return &kInstructionSets[std::size(kInstructionSets) - 1];  // the baseline
    }();
    return *widest;
}

}  // namespace

void VertexPaint::Setup(std::shared_ptr<Engine::Mesh> mesh, float localRadius) {
    if (!mesh) {
        throw std::invalid_argument("VertexPaint::Setup: no mesh");
    }
    mesh_ = std::move(mesh);
    const std::vector<glm::vec3>& vertices = mesh_->vertices();
    const float radius = std::isfinite(localRadius) && localRadius > 0.0f ? localRadius : 1.0f;
    grid_.Build(vertices, radius);
    // Where a surface crosses a cell, the cell holds vertices in proportion to its area: on a
    // dense mesh, smaller cells make a paint measure fewer vertices outside its sphere, as long
    // as each still holds enough to pay for visiting it.
    if (grid_.occupiedCellCount() > 0) {
        const double perCell = static_cast<double>(grid_.order().size()) /
                               static_cast<double>(grid_.occupiedCellCount());
        const double side = std::clamp(
            static_cast<double>(grid_.cellSize()) * std::sqrt(cellVertices / perCell),
            static_cast<double>(radius * minCellsPerRadius), static_cast<double>(radius));
        if (side < 0.9 * static_cast<double>(grid_.cellSize())) {
            grid_.Build(vertices, static_cast<float>(side));
        }
    }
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
    if (radius > 0.0f && !grid_.empty()) {
        RunPainter paintRun(grid_, localToWorld, hitPoint, radius, mesh_->MutableColors().data(),
                            mesh_->colorBlockMarks(), ChosenSet().run);
        glm::vec3 lo, hi, ballCenter;
        float ballRadius = 0.0f;
        if (LocalSearchBox(localToWorld, hitPoint, radius, localMagnitude_, lo, hi, ballCenter,
                           ballRadius)) {
            grid_.ForEachRunInBall(lo, hi, ballCenter, ballRadius, paintRun);
        } else {
            paintRun(0, static_cast<std::uint32_t>(grid_.order().size()));
        }
        const PaintTotals& totals = paintRun.totals();
        result.paintedCount = totals.painted;
        result.visitedCount = totals.visited;
        result.mudCount = totals.mud;
        cleanCount_ =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cleanCount_) + totals.cleanDelta);
        if (totals.painted > 0) {
            result.changed = {totals.first, totals.last + 1 - totals.first};
            mesh_->MarkColorBlocksChanged(totals.first, totals.last + 1 - totals.first);
        }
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

std::vector<std::string> VertexPaint::InstructionSets() {
    std::vector<std::string> names;
    for (const InstructionSet& set : kInstructionSets) {
        if (set.supported()) {
            names.emplace_back(set.name);
        }
    }
    return names;
}

void VertexPaint::UseInstructionSet(std::string_view name) {
    for (const InstructionSet& set : kInstructionSets) {
        if (name == set.name && set.supported()) {
            chosenSet.store(&set, std::memory_order_relaxed);
            return;
        }
    }
    throw std::invalid_argument("VertexPaint: no instruction set '" + std::string(name) +
                                "' on this machine");
}
