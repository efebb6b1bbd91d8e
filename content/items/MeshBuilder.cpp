/*
 * Turns outlines, profiles and paths into triangle meshes for the items. The Shapes functions
 * return plain point lists; MeshBuilder's shape methods resample these to its edge length and
 * return a MeshPart with positions, normals, uv and indices. Curved surfaces are laid out as
 * vertex grids, and EmitGrid triangulates them, taking the winding from the normals. The caller
 * places a part with Transform, Deform and the like, then passes it to Add, which collects parts
 * in one slot per material. Build joins the slots into an Engine::Mesh with one sub-mesh per slot.
 */
#include "content/items/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace Content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// Appends the triangles of a rows x cols vertex grid (row-major from `base`). Triangles of zero
// area (at poles and creases) are left out; the grid is flipped as a whole when its triangles
// disagree with the vertex normals, so callers only have to get the normals right.
void EmitGrid(MeshPart& part, std::uint32_t base, int rows, int cols) {
    std::vector<std::uint32_t> tris;
    tris.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 6);
    // Sums how well each triangle's geometric normal matches its three vertex normals. The cross
    // product's length is twice the area, so large triangles count for more and a few odd slivers
    // cannot turn the whole grid.
    double agreement = 0.0;
    auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3& pa = part.positions[a];
        const glm::vec3 face = glm::cross(part.positions[b] - pa, part.positions[c] - pa);
        // Compares the squared length, so a triangle is dropped when its cross product is shorter
        // than 1e-9. Callers rely on this: they repeat rows at creases and shrink whole rows to a
        // point at poles without special handling.
        if (glm::dot(face, face) < 1e-18f) {
            return;
        }
        agreement += glm::dot(face, part.normals[a] + part.normals[b] + part.normals[c]);
        tris.insert(tris.end(), {a, b, c});
    };
    for (int j = 0; j + 1 < rows; ++j) {
        for (int k = 0; k + 1 < cols; ++k) {
            // a and a + 1 are neighbours in row j, b and b + 1 lie below them in row j + 1. With
            // base 100 and 5 columns, cell j = 1, k = 2 has a = 107 and b = 112.
            const auto a = base + static_cast<std::uint32_t>(j * cols + k);
            const auto b = a + static_cast<std::uint32_t>(cols);
            emit(a, b, a + 1);
            emit(a + 1, b, b + 1);
        }
    }
    // Swapping two corners of a triangle reverses its winding. All triangles are swapped together,
    // since a grid is wound consistently within itself.
    if (agreement < 0.0) {
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            std::swap(tris[i + 1], tris[i + 2]);
        }
    }
    part.indices.insert(part.indices.end(), tris.begin(), tris.end());
}

// Index of the next vertex to be pushed. Take it before pushing a grid's vertices, because
// EmitGrid counts from it.
std::uint32_t Base(const MeshPart& part) {
    return static_cast<std::uint32_t>(part.positions.size());
}

// Keeps the three vertex arrays the same length, which the indices and Append depend on. The
// normal may have any length except zero, as it is normalised here.
void Push(MeshPart& part, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    part.positions.push_back(p);
    part.normals.push_back(glm::normalize(n));
    part.uv.push_back(uv);
}

// Drops consecutive points closer than `eps`.
template <typename V>
std::vector<V> Dedupe(const std::vector<V>& points, float eps = 1e-6f) {
    // Each point is compared with the last one kept, not with its neighbour in the input, so a run
    // of tiny steps still yields a point once it has moved more than eps. A last point equal to
    // the first is kept; closed outlines have to remove it themselves.
    std::vector<V> out;
    for (const V& p : points) {
        if (out.empty() || glm::length(p - out.back()) > eps) {
            out.push_back(p);
        }
    }
    return out;
}

// Unit normal of a profile segment going from a to b: the solid lies on the walker's left.
glm::vec2 SegmentNormal(const glm::vec2& a, const glm::vec2& b) {
    // Turns the direction a quarter turn clockwise: walking up, (0, 1), gives (1, 0). A profile
    // walked upwards at positive x, or an outline walked counter-clockwise, therefore gets outward
    // normals. The points must differ, or there is no direction to normalise.
    const glm::vec2 d = b - a;
    return glm::normalize(glm::vec2(d.y, -d.x));
}

// One row of a lathe grid: a point of the profile, the normal there, and v, the fraction of the
// profile's length walked so far (0 at the start, 1 at the end).
struct ProfileSample {
    glm::vec2 point;
    glm::vec2 normal;
    float v;
};

// Splits every segment to `edge` and gives each sample a normal; corners sharper than `crease`
// become two samples with the two side normals.
std::vector<ProfileSample> SampleProfile(const Curve2& raw, float edge, float creaseDegrees) {
    // Removing repeated points first guarantees that each segment has a length, which
    // SegmentNormal and the division by the total length need.
    const Curve2 pts = Dedupe(raw);
    if (pts.size() < 2) {
        throw std::invalid_argument("profile needs at least two distinct points");
    }
    // Normals are compared through their dot product, so a sharper corner means a smaller value.
    // With a crease angle of 30 degrees the limit is about 0.866, and a right-angled corner, with
    // dot 0, is split.
    const float creaseCos = std::cos(glm::radians(creaseDegrees));
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        total += glm::length(pts[i + 1] - pts[i]);
    }
    std::vector<ProfileSample> out;
    float walked = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const bool hasIn = i > 0;
        const bool hasOut = i + 1 < pts.size();
        const glm::vec2 nIn = hasIn ? SegmentNormal(pts[i - 1], pts[i]) : glm::vec2(0.0f);
        const glm::vec2 nOut = hasOut ? SegmentNormal(pts[i], pts[i + 1]) : glm::vec2(0.0f);
        const float v = walked / total;
        // Both samples sit at the same point, so the grid cells between their rows have no area
        // and EmitGrid leaves them out. What remains is two rows with separate normals, which
        // shades as a hard edge.
        if (hasIn && hasOut && glm::dot(nIn, nOut) < creaseCos) {
            out.push_back({pts[i], nIn, v});
            out.push_back({pts[i], nOut, v});
        } else {
            // A smooth corner gets the average of both side normals. At the first and last point
            // one of the two is zero, so the sum is simply the normal of the only segment there.
            out.push_back({pts[i], glm::normalize(nIn + nOut), v});
        }
        if (hasOut) {
            const float len = glm::length(pts[i + 1] - pts[i]);
            // Rounding up keeps the spacing at or below the edge length: a segment of 1.0 with
            // edge 0.3 becomes 4 pieces of 0.25. The loop adds only the 3 inner samples, since the
            // corners are pushed by the code above.
            const int pieces = std::max(1, static_cast<int>(std::ceil(len / edge)));
            for (int s = 1; s < pieces; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(pieces);
                out.push_back({glm::mix(pts[i], pts[i + 1], t), nOut, (walked + len * t) / total});
            }
            walked += len;
        }
    }
    return out;
}

// Resamples a polyline to about `edge` spacing; returns points and their arc-length fraction.
Curve3 ResamplePath(const Curve3& raw, float edge, bool closed, std::vector<float>& fraction) {
    // Samples are placed at even distances along the whole path, so the corners of the raw path
    // are not kept unless a sample happens to land on one.
    Curve3 pts = Dedupe(raw);
    if (closed && pts.size() > 2 && glm::length(pts.front() - pts.back()) < 1e-6f) {
        pts.pop_back();
    }
    if (pts.size() < 2) {
        throw std::invalid_argument("path needs at least two distinct points");
    }
    // A closed path ends on its first point again. Tube counts on this repeated point when it
    // computes tangents and closes the frames.
    if (closed) {
        pts.push_back(pts.front());
    }
    std::vector<float> cumulative{0.0f};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        cumulative.push_back(cumulative.back() + glm::length(pts[i + 1] - pts[i]));
    }
    const float total = cumulative.back();
    // One point more than the number of pieces: length 1.0 with edge 0.3 gives 4 pieces and 5
    // points. A closed path gets at least 8 points, an open one at least 2, which also keeps count
    // - 1 above zero.
    const int count = std::max(closed ? 8 : 2, static_cast<int>(std::ceil(total / edge)) + 1);
    Curve3 out;
    fraction.clear();
    std::size_t seg = 0;
    for (int i = 0; i < count; ++i) {
        const float s = total * static_cast<float>(i) / static_cast<float>(count - 1);
        // The distance s only grows, so the segment search carries on from where the last sample
        // stopped. The first condition keeps seg + 1 a valid index even when rounding puts s
        // slightly past the end.
        while (seg + 2 < cumulative.size() && cumulative[seg + 1] < s) {
            ++seg;
        }
        const float len = cumulative[seg + 1] - cumulative[seg];
        const float t = len > 0.0f ? std::clamp((s - cumulative[seg]) / len, 0.0f, 1.0f) : 0.0f;
        out.push_back(glm::mix(pts[seg], pts[seg + 1], t));
        fraction.push_back(s / total);
    }
    return out;
}

glm::vec3 AnyPerpendicular(const glm::vec3& t) {
    // Crossing with an axis nearly parallel to t would give a vector close to zero, so a steep
    // direction is crossed with x instead of y. Expects t to be a unit vector.
    const glm::vec3 axis = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, t));
}

glm::vec3 RotateAbout(const glm::vec3& v, const glm::vec3& axis, float radians) {
    // Rodrigues' rotation formula; the axis must be a unit vector.
    const float c = std::cos(radians), s = std::sin(radians);
    return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1.0f - c);
}

// A flat disc of concentric rings in the plane spanned by (ex, ey) facing `normal`.
void EmitDisc(MeshPart& part, const glm::vec3& center, const glm::vec3& ex, const glm::vec3& ey,
              const glm::vec3& normal, float radius, int segments, float edge) {
    // Counts the rim and the centre as rings: radius 1.0 with edge 0.3 gives 5 rings, 0.25 apart.
    // The radius must be above zero because the uv below divides by it.
    const int rings = std::max(2, static_cast<int>(std::ceil(radius / edge)) + 1);
    const std::uint32_t base = Base(part);
    for (int j = 0; j < rings; ++j) {
        // Runs from the rim inwards. The last ring collapses onto the centre, and EmitGrid drops
        // the empty half of each cell there.
        const float r = radius * (1.0f - static_cast<float>(j) / static_cast<float>(rings - 1));
        // The last column repeats the first, so the grid closes without wrapping its indices.
        // Given the same segment count as the wall it closes, the disc's rim vertices land on the
        // wall's.
        for (int k = 0; k <= segments; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            Push(part, center + (ex * c + ey * s) * r, normal,
                 glm::vec2(0.5f + 0.5f * c * r / radius, 0.5f + 0.5f * s * r / radius));
        }
    }
    EmitGrid(part, base, rings, segments + 1);
}

glm::vec2 CatmullRom(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2,
                     const glm::vec2& p3, float t) {
    // Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents at those ends. The
    // curve therefore passes through its control points.
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

template <typename V>
std::vector<V> SplineImpl(const std::vector<V>& points, int steps, bool closed) {
    // Each span contributes its start but not its end, so no point is doubled. Four points with 5
    // steps give 16 points when open (3 spans and the last point) and 20 when closed, where the
    // first point is not repeated.
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        return points;
    }
    auto at = [&](int i) -> V {
        if (closed) {
            // The extra + n is needed because % keeps the sign in C++: for i = -1 and n = 6 the
            // index becomes 5.
            return points[static_cast<std::size_t>(((i % n) + n) % n)];
        }
        // An open curve has no neighbour beyond its ends, so one is made by mirroring the second
        // point through the first. The other end does the same, which lets the curve leave its
        // ends in the direction of the end segments.
        if (i < 0) {
            return points[0] * 2.0f - points[1];
        }
        if (i >= n) {
            return points[static_cast<std::size_t>(n - 1)] * 2.0f -
                   points[static_cast<std::size_t>(n - 2)];
        }
        return points[static_cast<std::size_t>(i)];
    };
    std::vector<V> out;
    const int spans = closed ? n : n - 1;
    for (int i = 0; i < spans; ++i) {
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            out.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t));
        }
    }
    if (!closed) {
        out.push_back(points.back());
    }
    return out;
}

}  // namespace

// ---- MeshPart -------------------------------------------------------------------------------

MeshPart& MeshPart::Transform(const glm::mat4& matrix) {
    const glm::mat3 linear(matrix);
    // Normals need the inverse transpose to stay perpendicular to the surface under uneven
    // scaling. The matrix must be invertible, so a scale factor of 0 is not allowed. Translation
    // plays no part here, as only the upper 3x3 is used.
    const glm::mat3 normalMatrix = glm::inverse(glm::transpose(linear));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i] = glm::vec3(matrix * glm::vec4(positions[i], 1.0f));
        normals[i] = glm::normalize(normalMatrix * normals[i]);
    }
    // A mirroring matrix turns the triangles inside out while the normals still point outwards;
    // swapping two corners brings the winding back into agreement with them.
    if (glm::determinant(linear) < 0.0f) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
    return *this;
}

MeshPart& MeshPart::Translate(const glm::vec3& offset) {
    for (glm::vec3& p : positions) {
        p += offset;
    }
    return *this;
}

MeshPart& MeshPart::Rotate(float radians, const glm::vec3& axis) {
    return Transform(glm::rotate(glm::mat4(1.0f), radians, glm::normalize(axis)));
}

MeshPart& MeshPart::Scale(const glm::vec3& factors) {
    // A negative factor mirrors the part, and Transform then restores the winding. Factors apply
    // about the origin, so a part that was already moved also moves.
    return Transform(glm::scale(glm::mat4(1.0f), factors));
}

MeshPart& MeshPart::Deform(const std::function<glm::vec3(const glm::vec3&)>& deform) {
    // Half the width of the central difference used to estimate how the function stretches space
    // around a vertex. The function is therefore also called 0.001 to either side of every
    // position and must be defined there.
    constexpr float h = 1e-3f;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 p = positions[i];
        glm::mat3 jacobian;
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 d(0.0f);
            d[axis] = h;
            // Column `axis` holds the change of the deformed point per unit moved along that axis.
            // Its inverse transpose then carries the normal, just as in Transform.
            jacobian[axis] = (deform(p + d) - deform(p - d)) / (2.0f * h);
        }
        const glm::vec3 n = glm::inverse(glm::transpose(jacobian)) * normals[i];
        normals[i] = glm::length(n) > 0.0f ? glm::normalize(n) : normals[i];
        // Only vertices move; the indices stay as they are. The function should therefore not
        // mirror the part, and it can bend only where there are enough vertices, so sample the
        // part finely first.
        positions[i] = deform(p);
    }
    return *this;
}

MeshPart& MeshPart::Append(const MeshPart& other) {
    // Taken before the insertions, while it still equals this part's own vertex count: with 10
    // vertices here, index 3 of the other part becomes 13. The other part must be a different
    // object, as its arrays are read while these grow.
    const std::uint32_t base = Base(*this);
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uv.insert(uv.end(), other.uv.begin(), other.uv.end());
    for (std::uint32_t index : other.indices) {
        indices.push_back(base + index);
    }
    return *this;
}

double MeshPart::SignedVolume() const {
    // Adds up the signed tetrahedra between the origin and each triangle. For a closed surface the
    // parts outside it cancel, and the result is positive when the triangles wind
    // counter-clockwise seen from outside.
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::dvec3 a(positions[indices[i]]);
        const glm::dvec3 b(positions[indices[i + 1]]);
        const glm::dvec3 c(positions[indices[i + 2]]);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// ---- Shapes ---------------------------------------------------------------------------------

namespace Shapes {

// Replaces the corner p (between a and b) with a fillet arc of up to `round`.
static void FilletCorner(const glm::vec2& a, const glm::vec2& p, const glm::vec2& b, float round,
                         int arcSteps, Curve2& out) {
    // A corner with no rounding, or with a side too short to have a direction, stays a single
    // sharp point.
    const float la = glm::length(a - p), lb = glm::length(b - p);
    if (round <= 0.0f || la < 1e-6f || lb < 1e-6f) {
        out.push_back(p);
        return;
    }
    const glm::vec2 da = (a - p) / la, db = (b - p) / lb;
    // Half the angle between the two sides; the clamp keeps rounding errors out of acos. Near 0
    // the path folds back on itself and near 90 degrees it runs straight on, and in both cases
    // there is no usable arc.
    const float half = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f)) * 0.5f;
    if (half < 1e-3f || half > kPi * 0.5f - 1e-3f) {
        out.push_back(p);
        return;
    }
    // Distance from the corner to the tangent points, limited to half of each side.
    float radius = round;
    // At a right angle, half is 45 degrees, so rounding 0.2 starts 0.2 from the corner. If the
    // shorter side is only 0.3 long, the distance is cut to 0.15 and the radius shrinks with it to
    // 0.15. Stopping at the middle of a side keeps the fillets at its two ends from overlapping.
    float along = radius / std::tan(half);
    const float limit = 0.5f * std::min(la, lb);
    if (along > limit) {
        along = limit;
        radius = along * std::tan(half);
    }
    const glm::vec2 ta = p + da * along, tb = p + db * along;
    // The centre lies on the bisector of the corner, at the one distance where the circle touches
    // both sides.
    const glm::vec2 center = p + glm::normalize(da + db) * (radius / std::sin(half));
    const float fromA = std::atan2(ta.y - center.y, ta.x - center.x);
    float sweep = std::atan2(tb.y - center.y, tb.x - center.x) - fromA;
    // The difference of two atan2 results can be off by a full turn; bringing it into -pi..pi
    // makes the arc take the short way round.
    while (sweep > kPi) {
        sweep -= kTwoPi;
    }
    while (sweep < -kPi) {
        sweep += kTwoPi;
    }
    for (int s = 0; s <= arcSteps; ++s) {
        const float ang = fromA + sweep * static_cast<float>(s) / static_cast<float>(arcSteps);
        out.push_back(center + radius * glm::vec2(std::cos(ang), std::sin(ang)));
    }
}

Curve2 RoundedPolyline(const std::vector<CornerKey>& keys, int arcSteps) {
    Curve2 out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The two end points stay exactly where they are and their rounding is ignored, as they
        // have only one side.
        if (i == 0 || i + 1 == keys.size()) {
            out.push_back(keys[i].point);
        } else {
            FilletCorner(keys[i - 1].point, keys[i].point, keys[i + 1].point, keys[i].round,
                         arcSteps, out);
        }
    }
    // Neighbouring fillets can both reach the middle of the side they share, which leaves the same
    // point twice.
    return Dedupe(out);
}

Curve2 RoundedPolygon(const std::vector<CornerKey>& keys, int arcSteps) {
    Curve2 out;
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The indices wrap round, so the first and last corners are rounded like the others. An
        // outline listed counter-clockwise stays counter-clockwise, as Extrude needs.
        FilletCorner(keys[(i + n - 1) % n].point, keys[i].point, keys[(i + 1) % n].point,
                     keys[i].round, arcSteps, out);
    }
    out = Dedupe(out);
    // Dedupe only looks at consecutive points, so a last point meeting the first is removed here.
    // The returned outline closes implicitly.
    if (out.size() > 2 && glm::length(out.front() - out.back()) < 1e-6f) {
        out.pop_back();
    }
    return out;
}

Curve2 Spline(const Curve2& points, int steps) {
    return SplineImpl(points, steps, false);
}
Curve3 Spline(const Curve3& points, int steps) {
    return SplineImpl(points, steps, false);
}
Curve2 ClosedSpline(const Curve2& points, int steps) {
    return SplineImpl(points, steps, true);
}

Curve2 Arc(const glm::vec2& center, float radius, float fromRadians, float toRadians, int steps) {
    Curve2 out;
    // Includes both ends, so it returns steps + 1 points. When toRadians is below fromRadians the
    // arc runs clockwise.
    for (int s = 0; s <= steps; ++s) {
        const float a = fromRadians + (toRadians - fromRadians) * static_cast<float>(s) /
                                          static_cast<float>(steps);
        out.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Curve2 Circle(float radius, int steps) {
    return Ellipse(glm::vec2(radius), steps);
}

Curve2 Ellipse(const glm::vec2& radii, int steps) {
    Curve2 out;
    // Stops one step short of the full turn: the outline is closed without repeating its first
    // point. It runs counter-clockwise from +x.
    for (int s = 0; s < steps; ++s) {
        const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(steps);
        out.push_back(radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Curve2 RoundedRect(const glm::vec2& size, float round, int arcSteps) {
    const glm::vec2 h = size * 0.5f;
    // Limits the rounding to half the shorter side: size (2, 1) with round 3 gives 0.4995. The
    // factor just below 1 leaves a tiny straight piece between fillets, so their ends do not fall
    // on the same point.
    const float r = std::min({round, h.x, h.y}) * 0.999f;
    return RoundedPolygon({{{h.x, -h.y}, r}, {{h.x, h.y}, r}, {{-h.x, h.y}, r}, {{-h.x, -h.y}, r}},
                          arcSteps);
}

Curve2 Star(int tips, float outerRadius, float innerRadius, float round) {
    std::vector<CornerKey> keys;
    for (int i = 0; i < 2 * tips; ++i) {
        // Starts with a tip straight up and goes counter-clockwise, alternating tips and inner
        // corners. Five tips give ten corners, 36 degrees apart.
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(tips);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        keys.push_back({r * glm::vec2(std::cos(a), std::sin(a)), round});
    }
    return RoundedPolygon(keys, 6);
}

Curve2 Heart(float size, int steps) {
    // Two round lobes over a soft point, through control points mirrored about x = 0.
    const Curve2 right{{0.0f, -1.0f},  {0.6f, -0.35f}, {0.98f, 0.35f},
                       {0.86f, 0.86f}, {0.5f, 1.02f},  {0.17f, 0.9f}};
    Curve2 control = right;
    control.push_back({0.0f, 0.62f});
    // Mirrors the right half from the top back down. The loop stops before the bottom point, which
    // lies on x = 0 and would otherwise appear twice; with the notch this makes 12 control points.
    for (auto it = right.rbegin(); it + 1 != right.rend(); ++it) {
        control.push_back({-it->x, it->y});
    }
    // The steps are shared among the 12 spans by integer division, with at least 2 each: 48 steps
    // give 48 points, 40 give 36, and the outline never has fewer than 24.
    Curve2 out = ClosedSpline(control, std::max(2, steps / static_cast<int>(control.size())));
    for (glm::vec2& p : out) {
        p *= size * 0.5f;
    }
    return out;
}

Curve2 Leaf(float length, float width, int steps) {
    auto halfWidth = [&](float t) {
        // The last factor moves the bulge towards the base: it is 1.075 at a quarter of the
        // length, 1.0 halfway and 0.925 at three quarters. Halfway up the leaf is exactly `width`
        // wide.
        return 0.5f * width * std::pow(std::sin(kPi * t), 0.8f) * (1.15f - 0.3f * t);
    };
    // Base and tip are added as exact points on x = 0, and the width function is used only between
    // them. Going up the right side and down the left keeps the outline counter-clockwise, with 2
    // * steps points in all.
    Curve2 out{{0.0f, 0.0f}};
    for (int s = 1; s < steps; ++s) {  // up the right side
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        out.push_back({halfWidth(t), t * length});
    }
    out.push_back({0.0f, length});
    for (int s = steps - 1; s > 0; --s) {  // down the left side
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        out.push_back({-halfWidth(t), t * length});
    }
    return out;
}

Curve3 ArcPath(const glm::vec3& center, float radius, float fromRadians, float toRadians,
               int steps) {
    Curve3 out;
    // Includes both ends, like Arc; the path lies in the plane z = center.z.
    for (int s = 0; s <= steps; ++s) {
        const float a = fromRadians + (toRadians - fromRadians) * static_cast<float>(s) /
                                          static_cast<float>(steps);
        out.push_back(center + radius * glm::vec3(std::cos(a), std::sin(a), 0.0f));
    }
    return out;
}

}  // namespace Shapes

// ---- MeshBuilder ----------------------------------------------------------------------------

MeshBuilder::MeshBuilder(float edgeLength, FlatSpans flatSpans)
    : edgeLength_(std::max(edgeLength, 1e-3f)), flatSpans_(flatSpans) {}

int MeshBuilder::SegmentsFor(float radius, int requested) const {
    // An explicit request is used as it is, for example 6 for a hexagonal shape; the limits below
    // apply only to the automatic count.
    if (requested > 0) {
        return requested;
    }
    const int n = static_cast<int>(std::ceil(kTwoPi * radius / edgeLength_));
    // Rounds up to a multiple of 4, so a round shape has vertices at each quarter turn: 30 becomes
    // 32. The upper limit of 256 means that very large radii get edges longer than the edge
    // length.
    return (std::clamp(n, 16, 256) + 3) / 4 * 4;
}

MeshPart MeshBuilder::Lathe(const Curve2& profile, const LatheOptions& options) const {
    // The profile gives radius in x and height in y. Walk it so that the solid is on the left, for
    // example upwards along the outer wall, or the normals point inwards.
    const std::vector<ProfileSample> samples =
        SampleProfile(profile, edgeLength_, options.creaseDegrees);
    float maxRadius = 0.0f;
    for (const ProfileSample& s : samples) {
        maxRadius = std::max(maxRadius, s.point.x);
    }
    const int segments = SegmentsFor(maxRadius, options.segments);
    MeshPart part;
    if (options.faceted) {
        // Each facet is its own flat strip, split across its width to the edge length.
        const float half = kPi / static_cast<float>(segments);
        // Measured on the widest row: 6 facets at radius 1 are 1.0 wide, so with edge 0.3 each is
        // split into 4.
        const int across = std::max(
            1, static_cast<int>(std::ceil(2.0f * maxRadius * std::sin(half) / edgeLength_)));
        for (int k = 0; k < segments; ++k) {
            const float a0 = 2.0f * half * static_cast<float>(k), a1 = a0 + 2.0f * half;
            const float am = a0 + half;
            // Each facet starts its own vertices and shares none with its neighbours, which keeps
            // the edges between facets hard.
            const std::uint32_t base = Base(part);
            for (const ProfileSample& s : samples) {
                const float r = std::max(s.point.x, 0.0f);
                const glm::vec3 p0(r * std::cos(a0), s.point.y, r * std::sin(a0));
                const glm::vec3 p1(r * std::cos(a1), s.point.y, r * std::sin(a1));
                // The middle of a facet is nearer the axis than its corners by cos(half), so its
                // slope is steeper than the profile's. Scaling the vertical part of the normal by
                // the same factor makes it exactly perpendicular to the flat face.
                const glm::vec3 n(s.normal.x * std::cos(am), s.normal.y * std::cos(half),
                                  s.normal.x * std::sin(am));
                for (int c = 0; c <= across; ++c) {
                    const float t = static_cast<float>(c) / static_cast<float>(across);
                    Push(
                        part, glm::mix(p0, p1, t), n,
                        glm::vec2((static_cast<float>(k) + t) / static_cast<float>(segments), s.v));
                }
            }
            EmitGrid(part, base, static_cast<int>(samples.size()), across + 1);
        }
        // Faceted shapes return before the caps are added; they are closed at the ends only where
        // the profile itself runs to the axis.
        return part;
    }
    const std::uint32_t base = Base(part);
    for (const ProfileSample& s : samples) {
        // The seam has two vertices at the same place, one with u = 0 and one with u = 1. Sharing
        // them would squeeze the whole texture backwards into the last column.
        for (int k = 0; k <= segments; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const float r = std::max(s.point.x, 0.0f);
            // On the axis the surface closes facing straight along it.
            const glm::vec2 n =
                r < 1e-6f ? glm::vec2(0.0f, s.normal.y >= 0.0f ? 1.0f : -1.0f) : s.normal;
            Push(part, glm::vec3(r * c, s.point.y, r * sn), glm::vec3(n.x * c, n.y, n.x * sn),
                 glm::vec2(static_cast<float>(k) / static_cast<float>(segments), s.v));
        }
    }
    EmitGrid(part, base, static_cast<int>(samples.size()), segments + 1);

    // Flat caps on open ends; the cap faces the way the profile's end normal leans.
    auto cap = [&](const ProfileSample& end, float fallback) {
        // The profile already ends on the axis, so there is no opening to close.
        if (end.point.x < 1e-5f) {
            return;
        }
        float sign = end.normal.y;
        // On a straight wall the end normal is level and says nothing about up or down, so the
        // direction of the profile decides. For a wall walked upwards the start cap faces down and
        // the end cap faces up.
        if (std::abs(sign) < 1e-3f) {
            sign = fallback;
        }
        const glm::vec3 n(0.0f, sign > 0.0f ? 1.0f : -1.0f, 0.0f);
        EmitDisc(part, glm::vec3(0.0f, end.point.y, 0.0f), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1),
                 n, end.point.x, segments, edgeLength_);
    };
    // SampleProfile returns at least two samples and never splits the end points, so both
    // directions have a length.
    const glm::vec2 startDir = samples[1].point - samples[0].point;
    const glm::vec2 endDir = samples.back().point - samples[samples.size() - 2].point;
    if (options.capStart) {
        cap(samples.front(), -startDir.y);
    }
    if (options.capEnd) {
        cap(samples.back(), endDir.y);
    }
    return part;
}

MeshPart MeshBuilder::Tube(const Curve3& rawPath, float radius, const TubeOptions& options) const {
    return Tube(
        rawPath, [radius](float) { return radius; }, options);
}

MeshPart MeshBuilder::Tube(const Curve3& rawPath, const std::function<float(float)>& radius,
                           const TubeOptions& options) const {
    std::vector<float> fraction;
    const Curve3 path = ResamplePath(rawPath, edgeLength_, options.closed, fraction);
    const int n = static_cast<int>(path.size());
    float maxRadius = 0.0f;
    // The radius function takes the fraction of the path's length, 0 to 1. The widest sample sets
    // one segment count for the whole tube, since every ring in the grid needs the same number of
    // columns.
    for (float f : fraction) {
        maxRadius = std::max(maxRadius, radius(f));
    }
    const int segments = SegmentsFor(maxRadius, options.segments);

    // Tangents and parallel-transported frames.
    std::vector<glm::vec3> tangent(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        glm::vec3 d;
        if (options.closed) {
            // The last point repeats the first.
            const int prev = i == 0 ? n - 2 : i - 1;
            // The neighbours skip over the repeated point, so the first and last points get the
            // same tangent and the joint shows no kink.
            const int next = i == n - 1 ? 1 : i + 1;
            d = path[static_cast<std::size_t>(next)] - path[static_cast<std::size_t>(prev)];
        } else {
            d = path[static_cast<std::size_t>(std::min(i + 1, n - 1))] -
                path[static_cast<std::size_t>(std::max(i - 1, 0))];
        }
        tangent[static_cast<std::size_t>(i)] = glm::normalize(d);
    }
    std::vector<glm::vec3> normal(static_cast<std::size_t>(n));
    normal[0] = AnyPerpendicular(tangent[0]);
    for (std::size_t i = 1; i < normal.size(); ++i) {
        // Carries the previous normal along and removes the part that points along the new
        // tangent. This keeps the rings from spinning about the path; choosing a fresh
        // perpendicular at each point could make them jump.
        glm::vec3 v = normal[i - 1] - tangent[i] * glm::dot(normal[i - 1], tangent[i]);
        normal[i] = glm::length(v) > 1e-6f ? glm::normalize(v) : AnyPerpendicular(tangent[i]);
    }
    if (options.closed) {
        // Spread the twist left between the last frame and the first along the loop.
        const glm::vec3 last = normal.back();
        // The signed angle from the last frame to the first, measured about the tangent they
        // share. With 9 frames and 90 degrees left over, the middle frame turns by 45 and the last
        // by the full 90.
        const float twist = std::atan2(glm::dot(glm::cross(last, normal[0]), tangent[0]),
                                       glm::dot(last, normal[0]));
        for (std::size_t i = 0; i < normal.size(); ++i) {
            normal[i] =
                RotateAbout(normal[i], tangent[i],
                            twist * static_cast<float>(i) / static_cast<float>(normal.size() - 1));
        }
        // Copies the first frame exactly, so rounding leaves no gap at the joint.
        normal.back() = normal.front();
    }

    float length = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        length +=
            glm::length(path[static_cast<std::size_t>(i + 1)] - path[static_cast<std::size_t>(i)]);
    }

    // One cross-section of the tube: its centre, the path direction t, and the two axes nx and ny
    // that span the circle. Caps and body both become rings, so a single grid covers them.
    struct Ring {
        glm::vec3 center, t, nx, ny;
        float r;
        float slope;  // change of radius per unit length along t, for the normals
        float bend;   // how far the normal leans along t (round caps)
        float v;
    };
    std::vector<Ring> rings;
    auto ringAt = [&](int i) {
        const auto ui = static_cast<std::size_t>(i);
        const float f = fraction[ui];
        const float df = 1e-3f;
        // The radius function works in fractions, so dividing by the path length turns its change
        // into a slope. Tapering evenly from 0.2 to 0.1 over a length of 2 gives -0.05 halfway
        // along, and subtracting it leans the normal towards the thin end.
        const float slope =
            length > 0.0f ? (radius(std::min(1.0f, f + df)) - radius(std::max(0.0f, f - df))) /
                                (2.0f * df * length)
                          : 0.0f;
        const glm::vec3 nx = normal[ui];
        return Ring{path[ui],  tangent[ui], nx,   glm::cross(nx, tangent[ui]),
                    radius(f), slope,       0.0f, f};
    };
    auto capRows = [&](float r) {
        // Splits the quarter circle from wall to tip by the edge length: radius 0.5 with edge 0.1
        // gives 8 rows. At least 4 keep small caps round.
        return std::max(4, static_cast<int>(std::ceil(kPi * 0.5f * r / edgeLength_)));
    };
    const bool roundStart = !options.closed && options.capStart == CapStyle::Round;
    const bool roundEnd = !options.closed && options.capEnd == CapStyle::Round;
    if (roundStart) {
        Ring e = ringAt(0);
        const int rows = capRows(e.r);
        // Starts at the tip so that all rings follow in path order. It stops at j = 1, because the
        // row at the foot of the cap is the path's own first ring.
        for (int j = rows; j > 0; --j) {
            const float beta = kPi * 0.5f * static_cast<float>(j) / static_cast<float>(rows);
            Ring ring = e;
            ring.center = e.center - e.t * (e.r * std::sin(beta));
            ring.r = e.r * std::cos(beta);
            // Adding t times tan(beta) to the unit radial direction and normalising gives the
            // normal of a sphere. Staying 0.001 short of a right angle keeps the tangent finite at
            // the tip.
            ring.bend = -std::tan(std::min(beta, kPi * 0.5f - 1e-3f));
            ring.slope = 0.0f;
            ring.v = 0.0f;
            rings.push_back(ring);
        }
    }
    for (int i = 0; i < n; ++i) {
        rings.push_back(ringAt(i));
    }
    if (roundEnd) {
        Ring e = ringAt(n - 1);
        const int rows = capRows(e.r);
        for (int j = 1; j <= rows; ++j) {
            const float beta = kPi * 0.5f * static_cast<float>(j) / static_cast<float>(rows);
            Ring ring = e;
            ring.center = e.center + e.t * (e.r * std::sin(beta));
            ring.r = e.r * std::cos(beta);
            ring.bend = std::tan(std::min(beta, kPi * 0.5f - 1e-3f));
            ring.slope = 0.0f;
            // The whole cap keeps the v of the path's end, so it shows the texture's last row
            // stretched over it.
            ring.v = 1.0f;
            rings.push_back(ring);
        }
    }

    MeshPart part;
    const std::uint32_t base = Base(part);
    for (const Ring& ring : rings) {
        for (int k = 0; k <= segments; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
            const glm::vec3 radial = ring.nx * std::cos(a) + ring.ny * std::sin(a);
            // A tip ring has radius 0: its normal is the tube direction itself.
            glm::vec3 nrm = radial - ring.t * ring.slope + ring.t * ring.bend;
            if (ring.r < 1e-6f) {
                nrm = ring.t * (ring.bend > 0.0f ? 1.0f : -1.0f);
            }
            Push(part, ring.center + radial * ring.r, nrm,
                 glm::vec2(static_cast<float>(k) / static_cast<float>(segments), ring.v));
        }
    }
    EmitGrid(part, base, static_cast<int>(rings.size()), segments + 1);

    if (!options.closed && options.capStart == CapStyle::Flat) {
        const Ring e = ringAt(0);
        // The disc has its own vertices, so the edge to the wall stays hard. It uses the end
        // ring's axes and segment count, which puts its rim on the wall's last row.
        EmitDisc(part, e.center, e.nx, e.ny, -e.t, e.r, segments, edgeLength_);
    }
    if (!options.closed && options.capEnd == CapStyle::Flat) {
        const Ring e = ringAt(n - 1);
        EmitDisc(part, e.center, e.nx, e.ny, e.t, e.r, segments, edgeLength_);
    }
    return part;
}

MeshPart MeshBuilder::Torus(float majorRadius, float minorRadius) const {
    // The ring lies flat around the y axis. Its path does not repeat the first point, as
    // ResamplePath closes it.
    const int steps = std::max(24, static_cast<int>(std::ceil(kTwoPi * majorRadius / edgeLength_)));
    Curve3 path;
    for (int i = 0; i < steps; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(steps);
        path.push_back(glm::vec3(std::cos(a) * majorRadius, 0.0f, std::sin(a) * majorRadius));
    }
    TubeOptions options;
    options.closed = true;
    return Tube(path, minorRadius, options);
}

MeshPart MeshBuilder::RoundedBox(const glm::vec3& size, float round) const {
    const glm::vec3 h = size * 0.5f;
    // Rounding goes up to half the smallest side. The inner box that remains is what the rounding
    // is built around; all sizes must be above zero because the uv divides by them.
    const float r = std::clamp(round, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 inner = h - glm::vec3(r);
    // Samples of one axis from -h to h: a quarter-round band, the flat span, a band.
    auto axisSamples = [&](float half, float innerHalf) {
        std::vector<float> s;
        const int band =
            r > 0.0f ? std::max(3, static_cast<int>(std::ceil(kPi * 0.25f * r / edgeLength_))) : 0;
        // FlatSpans::Whole leaves the flat middle as one span, however large. Otherwise it is
        // split to the edge length like everything else.
        const int flat =
            flatSpans_ == FlatSpans::Whole
                ? 1
                : std::max(1, static_cast<int>(std::ceil(2.0f * innerHalf / edgeLength_)));
        for (int i = band; i > 0; --i) {
            // Spacing by the tangent makes the points even in angle once projected onto the
            // rounding. For r = 0.1 and 3 rows they lie about 0.027, 0.058 and 0.1 beyond the flat
            // part. Each face covers 45 degrees and its neighbour covers the rest.
            const float a = kPi * 0.25f * static_cast<float>(i) / static_cast<float>(band);
            s.push_back(-(innerHalf + r * std::tan(a)));
        }
        for (int i = 0; i <= flat; ++i) {
            s.push_back(-innerHalf +
                        2.0f * innerHalf * static_cast<float>(i) / static_cast<float>(flat));
        }
        for (int i = 1; i <= band; ++i) {
            const float a = kPi * 0.25f * static_cast<float>(i) / static_cast<float>(band);
            s.push_back(innerHalf + r * std::tan(a));
        }
        if (s.size() < 2) {
            s = {-half, half};
        }
        return s;
    };
    MeshPart part;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: for the x faces u runs along y and v along z.
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const std::vector<float> us = axisSamples(h[ua], inner[ua]);
        const std::vector<float> vs = axisSamples(h[va], inner[va]);
        for (float side : {-1.0f, 1.0f}) {
            const std::uint32_t base = Base(part);
            for (float v : vs) {
                for (float u : us) {
                    glm::vec3 q(0.0f);
                    q[axis] = side * h[axis];
                    q[ua] = u;
                    q[va] = v;
                    // The nearest point of the inner box. Pushing out from it by r gives flat
                    // faces where only one coordinate was clamped, cylinders along the edges and
                    // sphere pieces at the corners, all with matching normals.
                    const glm::vec3 c = glm::clamp(q, -inner, inner);
                    glm::vec3 n(0.0f), p = q;
                    if (r > 0.0f) {
                        n = glm::normalize(q - c);
                        p = c + n * r;
                    } else {
                        // Without rounding each face keeps its own flat normal, and since faces
                        // share no vertices the box has sharp edges.
                        n[axis] = side;
                    }
                    Push(part, p, n, glm::vec2(0.5f + 0.5f * u / h[ua], 0.5f + 0.5f * v / h[va]));
                }
            }
            EmitGrid(part, base, static_cast<int>(vs.size()), static_cast<int>(us.size()));
        }
    }
    return part;
}

MeshPart MeshBuilder::Sphere(float radius) const {
    // At least 12 steps from pole to pole means the profile turns by no more than 15 degrees at
    // each point. It is walked from the bottom up, which gives Lathe outward normals.
    const int steps = std::max(12, static_cast<int>(std::ceil(kPi * radius / edgeLength_)));
    Curve2 profile;
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back(glm::vec2(radius * std::sin(a), -radius * std::cos(a)));
    }
    // The sine of pi is not exactly zero in floating point. Setting the poles onto the axis makes
    // Lathe treat them as closed ends.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return Lathe(profile);
}

MeshPart MeshBuilder::Ellipsoid(const glm::vec3& radii) const {
    // Starts from the largest radius so that the factors are at most 1 and no edge grows longer
    // than in the sphere. All radii must be above zero, since Scale needs an invertible matrix.
    const float big = std::max({radii.x, radii.y, radii.z});
    MeshPart part = Sphere(big);
    part.Scale(radii / big);
    return part;
}

MeshPart MeshBuilder::Cylinder(float radius, float height, float bevel) const {
    return Cone(radius, radius, height, bevel);
}

MeshPart MeshBuilder::Cone(float bottomRadius, float topRadius, float height, float bevel) const {
    // The profile goes out along the bottom, up the wall and back in to the axis, so the shape is
    // already closed and stands on y = 0. The bevel rounds the two rims and is limited by the
    // lengths of the sides next to them.
    std::vector<CornerKey> keys{{{0.0f, 0.0f}, 0.0f},
                                {{bottomRadius, 0.0f}, bevel},
                                {{topRadius, height}, bevel},
                                {{0.0f, height}, 0.0f}};
    // For a pointed cone the top rim itself becomes the tip. As the last key it is an end point,
    // which RoundedPolyline leaves sharp.
    if (topRadius <= 1e-5f) {
        keys.pop_back();
        keys.back().point.x = 0.0f;
    }
    return Lathe(Shapes::RoundedPolyline(keys, 6));
}

MeshPart MeshBuilder::Capsule(const glm::vec3& from, const glm::vec3& to, float radius) const {
    // The ends must be distinct points, or ResamplePath throws. Rounded ends reach beyond them by
    // the radius.
    return Tube(Curve3{from, to}, radius);
}

MeshPart MeshBuilder::Extrude(const Curve2& rawOutline, float depth, float bevel,
                              glm::vec2 center) const {
    // The outline must run counter-clockwise, or SegmentNormal points inwards. Repeated points,
    // including a closing one, are removed because they have no direction.
    Curve2 outline = Dedupe(rawOutline);
    if (outline.size() > 2 && glm::length(outline.front() - outline.back()) < 1e-6f) {
        outline.pop_back();
    }
    if (outline.size() < 3) {
        throw std::invalid_argument("extrusion outline needs at least three points");
    }
    // Resample the closed outline to the edge length, keeping its corners.
    Curve2 pts;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / edgeLength_)));
        for (int s = 0; s < pieces; ++s) {
            pts.push_back(glm::mix(a, b, static_cast<float>(s) / static_cast<float>(pieces)));
        }
    }
    const std::size_t count = pts.size();
    std::vector<glm::vec2> n2(count), inset(count);
    std::vector<float> along(count + 1, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 prev = pts[(i + count - 1) % count], cur = pts[i],
                        next = pts[(i + 1) % count];
        // Each point averages the normals of the two segments beside it, so the rim is shaded
        // smoothly round corners.
        n2[i] = glm::normalize(SegmentNormal(prev, cur) + SegmentNormal(cur, next));
        // Insets move along the ray from the centre (never folding a star-shaped outline),
        // stretched where the ray meets the outline at a slant.
        const glm::vec2 ray = cur - center;
        const float reachHere = glm::length(ray);
        const glm::vec2 dir = reachHere > 1e-6f ? ray / reachHere : n2[i];
        // Stretching by the slant makes an offset of 0.1 move the outline by 0.1 across its side:
        // at (1, 0.5) on a square around the origin the result is (1, 0.5), and an offset of -0.1
        // leads to (0.9, 0.45). The lower limit of 0.5 caps the stretch at 2 where the ray nearly
        // grazes the outline.
        inset[i] = dir / std::max(glm::dot(dir, n2[i]), 0.5f);
        along[i + 1] = along[i] + glm::length(next - cur);
    }
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The two fillets share the depth, so each takes at most half of it.
    const float b = std::clamp(bevel, 0.0f, depth * 0.5f);
    const float halfDepth = depth * 0.5f;
    const int cols = static_cast<int>(count) + 1;

    MeshPart part;
    // The rim: front fillet, side wall, back fillet.
    struct RimRow {
        float offset, z;
        glm::vec2 normal;  // (outward, z)
    };
    std::vector<RimRow> rim;
    // Slanted insets make the fillet's arc longer than its radius suggests, so the row count is
    // based on the longest one.
    float stretch = 1.0f;
    for (const glm::vec2& d : inset) {
        stretch = std::max(stretch, glm::length(d));
    }
    const int filletRows =
        b > 0.0f ? std::max(3, static_cast<int>(std::ceil(kPi * 0.5f * b * stretch / edgeLength_)))
                 : 0;
    // With depth 1 and bevel 0.1 this fillet goes from offset -0.1 at z 0.5 towards offset 0 at z
    // 0.4. It leaves out its last row, which is the first row of the wall; the back fillet skips
    // its first row for the same reason.
    for (int j = 0; j < filletRows; ++j) {
        const float a = kPi * 0.5f * static_cast<float>(j) / static_cast<float>(filletRows);
        rim.push_back(
            {-b + b * std::sin(a), halfDepth - b + b * std::cos(a), {std::sin(a), std::cos(a)}});
    }
    // When the bevels use up the whole depth, the wall shrinks to two rows at the same place, and
    // EmitGrid drops the empty cells.
    const int wallRows = std::max(1, static_cast<int>(std::ceil((depth - 2.0f * b) / edgeLength_)));
    for (int j = 0; j <= wallRows; ++j) {
        const float z = (halfDepth - b) -
                        (depth - 2.0f * b) * static_cast<float>(j) / static_cast<float>(wallRows);
        rim.push_back({0.0f, z, {1.0f, 0.0f}});
    }
    for (int j = 1; j <= filletRows; ++j) {
        const float a =
            kPi * 0.5f + kPi * 0.5f * static_cast<float>(j) / static_cast<float>(filletRows);
        rim.push_back(
            {-b + b * std::sin(a), -(halfDepth - b) + b * std::cos(a), {std::sin(a), std::cos(a)}});
    }
    std::uint32_t base = Base(part);
    for (std::size_t j = 0; j < rim.size(); ++j) {
        for (int k = 0; k < cols; ++k) {
            // The extra column returns to point 0 but takes its u from the full perimeter, so u
            // ends at 1 there.
            const std::size_t i = static_cast<std::size_t>(k) % count;
            const glm::vec2 xy = pts[i] + inset[i] * rim[j].offset;
            const glm::vec3 nrm(n2[i] * rim[j].normal.x, rim[j].normal.y);
            Push(part, glm::vec3(xy, rim[j].z), nrm,
                 glm::vec2(along[static_cast<std::size_t>(k)] / along[count],
                           static_cast<float>(j) / static_cast<float>(rim.size() - 1)));
        }
    }
    EmitGrid(part, base, static_cast<int>(rim.size()), cols);

    // Caps: rings shrinking from the bevel's inner edge to the centre.
    float reach = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // The outermost cap ring uses the same inset as the ends of the rim, so rim and caps meet
        // without a gap.
        reach = std::max(reach, glm::length(pts[i] - inset[i] * b - center));
    }
    const int rings = std::max(2, static_cast<int>(std::ceil(reach / edgeLength_)) + 1);
    for (float side : {1.0f, -1.0f}) {
        base = Base(part);
        for (int j = 0; j < rings; ++j) {
            const float t = 1.0f - static_cast<float>(j) / static_cast<float>(rings - 1);
            for (int k = 0; k < cols; ++k) {
                const std::size_t i = static_cast<std::size_t>(k) % count;
                // Shrinks the outline straight towards the centre. The whole outline must be
                // visible from there, or the rings would fold over each other. The uv is the
                // position within the outline's bounding box.
                const glm::vec2 xy = center + (pts[i] - inset[i] * b - center) * t;
                Push(part, glm::vec3(xy, side * halfDepth), glm::vec3(0.0f, 0.0f, side),
                     (xy - lo) / glm::max(hi - lo, glm::vec2(1e-6f)));
            }
        }
        EmitGrid(part, base, rings, cols);
    }
    return part;
}

void MeshBuilder::Add(const MeshPart& part, int material) {
    if (material < 0) {
        throw std::out_of_range("negative material slot");
    }
    // Grows the list up to the requested slot. Adding only to slots 0 and 3 leaves 1 and 2 empty,
    // and Build still makes sub-meshes for them, so the slot number stays the sub-mesh index.
    if (static_cast<std::size_t>(material) >= slots_.size()) {
        slots_.resize(static_cast<std::size_t>(material) + 1);
    }
    slots_[static_cast<std::size_t>(material)].Append(part);
}

std::size_t MeshBuilder::vertexCount() const {
    std::size_t count = 0;
    for (const MeshPart& slot : slots_) {
        count += slot.vertexCount();
    }
    return count;
}

MeshPart MeshBuilder::Merged() const {
    // Joins the slots in order with their indices shifted; which slot a triangle came from is
    // lost.
    MeshPart all;
    for (const MeshPart& slot : slots_) {
        all.Append(slot);
    }
    return all;
}

bool MeshBuilder::Bounds(glm::vec3& lo, glm::vec3& hi) const {
    // Starts with the limits crossed over so that the first point replaces both. With no vertices
    // they stay that way and the method returns false, so check the result before using lo and hi.
    lo = glm::vec3(1e9f);
    hi = glm::vec3(-1e9f);
    bool any = false;
    for (const MeshPart& slot : slots_) {
        for (const glm::vec3& p : slot.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = any || !slot.positions.empty();
    }
    return any;
}

void MeshBuilder::TransformAll(const glm::mat4& matrix) {
    for (MeshPart& slot : slots_) {
        slot.Transform(matrix);
    }
}

std::shared_ptr<Engine::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = name;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::uint32_t>> triangles;
    // Sized exactly: the mesh may live for the whole run.
    std::size_t total = 0;
    for (const MeshPart& slot : slots_) {
        total += slot.positions.size();
    }
    positions.reserve(total);
    normals.reserve(total);
    uv.reserve(total);
    for (const MeshPart& slot : slots_) {
        // All slots share one vertex buffer, so each slot's indices are shifted by the vertices
        // already placed before it. It must be read before this slot's positions are inserted.
        const auto base = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), slot.positions.begin(), slot.positions.end());
        normals.insert(normals.end(), slot.normals.begin(), slot.normals.end());
        uv.insert(uv.end(), slot.uv.begin(), slot.uv.end());
        std::vector<std::uint32_t> indices;
        indices.reserve(slot.indices.size());
        for (std::uint32_t index : slot.indices) {
            indices.push_back(base + index);
        }
        triangles.push_back(std::move(indices));
    }
    // Read before the positions are moved into the mesh, since the vector cannot be relied on for
    // its size afterwards.
    const std::size_t count = positions.size();
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    // Every vertex starts as dirty red, as ItemModel promises.
    mesh->SetColors(std::vector<glm::vec4>(count, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)));
    // An empty builder still gives a mesh with one sub-mesh.
    mesh->SetSubMeshCount(static_cast<int>(std::max<std::size_t>(triangles.size(), 1)));
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        mesh->SetTriangles(std::move(triangles[i]), static_cast<int>(i));
    }
    return mesh;
}

}  // namespace Content
