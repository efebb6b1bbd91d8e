#include "engine/Fracture/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::FractureDetail {
namespace {

struct Point {
    glm::dvec2 p;
    int id;
};

double Cross(const glm::dvec2& a, const glm::dvec2& b) {
    return a.x * b.y - a.y * b.x;
}

double SignedArea(const std::vector<glm::dvec2>& points) {
    double area = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        area += Cross(points[i], points[(i + 1) % n]);
    }
    return 0.5 * area;
}

bool Contains(const std::vector<glm::dvec2>& polygon, const glm::dvec2& q) {
    bool inside = false;
    for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
        const glm::dvec2& a = polygon[i];
        const glm::dvec2& b = polygon[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Strictly inside triangle abc (counter-clockwise), with a tolerance that keeps points on the
// edges out.
bool InsideTriangle(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c,
                    const glm::dvec2& q, double eps) {
    return Cross(b - a, q - a) > eps && Cross(c - b, q - b) > eps && Cross(a - c, q - c) > eps;
}

// Joins `hole` (clockwise) into `outline` (counter-clockwise) through a bridge from the hole's
// rightmost point to a point of the outline it can see.
void Bridge(std::vector<Point>& outline, const std::vector<Point>& hole) {
    std::size_t m = 0;
    for (std::size_t i = 1; i < hole.size(); ++i) {
        if (hole[i].p.x > hole[m].p.x) {
            m = i;
        }
    }
    const glm::dvec2 M = hole[m].p;
    // The nearest outline edge crossed by the ray from M towards +x.
    double bestX = std::numeric_limits<double>::infinity();
    std::size_t bestEdge = outline.size();
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const glm::dvec2& a = outline[i].p;
        const glm::dvec2& b = outline[(i + 1) % n].p;
        if ((a.y <= M.y && b.y >= M.y) || (b.y <= M.y && a.y >= M.y)) {
            if (a.y == b.y) {
                continue;
            }
            const double x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= M.x && x < bestX) {
                bestX = x;
                bestEdge = i;
            }
        }
    }
    std::size_t visible = 0;
    if (bestEdge == outline.size()) {
        // No crossing (numerical trouble): take the nearest outline point.
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const double d = glm::length(outline[i].p - M);
            if (d < best) {
                best = d;
                visible = i;
            }
        }
    } else {
        const std::size_t n = outline.size();
        const glm::dvec2 I(bestX, M.y);
        const std::size_t a = bestEdge, b = (bestEdge + 1) % n;
        visible = outline[a].p.x > outline[b].p.x ? a : b;
        const glm::dvec2 P = outline[visible].p;
        // A reflex outline point inside triangle M, I, P would block the view: take the one
        // closest in angle to the ray instead.
        double bestAngle = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < n; ++i) {
            const glm::dvec2& q = outline[i].p;
            if (i == visible || q.x < M.x) {
                continue;
            }
            const glm::dvec2& prev = outline[(i + n - 1) % n].p;
            const glm::dvec2& next = outline[(i + 1) % n].p;
            const bool reflex = Cross(q - prev, next - q) <= 0.0;
            if (!reflex) {
                continue;
            }
            const bool inTriangle =
                M.y < P.y ? InsideTriangle(M, I, P, q, -1e-12) : InsideTriangle(M, P, I, q, -1e-12);
            if (inTriangle) {
                const double angle = std::atan2(std::abs(q.y - M.y), q.x - M.x);
                if (angle < bestAngle) {
                    bestAngle = angle;
                    visible = i;
                }
            }
        }
    }
    std::vector<Point> merged;
    merged.reserve(outline.size() + hole.size() + 2);
    merged.insert(merged.end(), outline.begin(), outline.begin() + visible + 1);
    for (std::size_t k = 0; k <= hole.size(); ++k) {
        merged.push_back(hole[(m + k) % hole.size()]);
    }
    merged.push_back(outline[visible]);
    merged.insert(merged.end(), outline.begin() + visible + 1, outline.end());
    outline = std::move(merged);
}

void EarClip(std::vector<Point> polygon, std::vector<std::array<int, 3>>& out) {
    double scale = 0.0;
    for (const Point& q : polygon) {
        scale = std::max({scale, std::abs(q.p.x), std::abs(q.p.y)});
    }
    const double eps = 1e-12 * std::max(scale * scale, 1e-30);
    std::vector<std::size_t> next(polygon.size()), prev(polygon.size());
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        next[i] = (i + 1) % n;
        prev[i] = (i + n - 1) % n;
    }
    std::size_t remaining = polygon.size();
    std::size_t i = 0;
    std::size_t sinceLastEar = 0;
    while (remaining > 3) {
        const std::size_t a = prev[i], c = next[i];
        const glm::dvec2 &pa = polygon[a].p, &pb = polygon[i].p, &pc = polygon[c].p;
        const double turn = Cross(pb - pa, pc - pb);
        bool ear = turn > eps;
        if (ear) {
            for (std::size_t j = next[c]; j != a; j = next[j]) {
                const glm::dvec2& q = polygon[j].p;
                // Bridge duplicates share a position with a corner: they do not block.
                if (q == pa || q == pb || q == pc) {
                    continue;
                }
                if (InsideTriangle(pa, pb, pc, q, -eps)) {
                    ear = false;
                    break;
                }
            }
        }
        // A full round without an ear means the rest is not a simple polygon (loops touching,
        // rounding): cut anyway. Every cut emits its triangle, even a flat one, so the cap keeps
        // every boundary edge and its signed area stays exact.
        const bool stuck = !ear && ++sinceLastEar > remaining;
        if (ear || stuck) {
            out.push_back({polygon[a].id, polygon[i].id, polygon[c].id});
            next[a] = c;
            prev[c] = a;
            --remaining;
            sinceLastEar = 0;
        }
        i = c;
    }
    out.push_back({polygon[prev[i]].id, polygon[i].id, polygon[next[i]].id});
}

}  // namespace

std::vector<std::array<int, 3>> TriangulateCap(const std::vector<CapLoop>& loops) {
    struct Outline {
        std::vector<Point> points;
        std::vector<glm::dvec2> plain;
        double area;
        std::vector<std::vector<Point>> holes;
    };
    std::vector<Outline> outlines;
    std::vector<std::pair<std::vector<Point>, std::vector<glm::dvec2>>> holes;
    for (const CapLoop& loop : loops) {
        if (loop.points.size() < 3) {
            continue;
        }
        std::vector<Point> points;
        for (std::size_t i = 0; i < loop.points.size(); ++i) {
            points.push_back({loop.points[i], loop.ids[i]});
        }
        const double area = SignedArea(loop.points);
        if (area > 0.0) {
            outlines.push_back({std::move(points), loop.points, area, {}});
        } else if (area < 0.0) {
            holes.emplace_back(std::move(points), loop.points);
        }
    }
    // Each hole belongs to the smallest outline around it.
    for (auto& [points, plain] : holes) {
        Outline* owner = nullptr;
        for (Outline& outline : outlines) {
            if (Contains(outline.plain, plain.front()) && (!owner || outline.area < owner->area)) {
                owner = &outline;
            }
        }
        if (owner) {
            owner->holes.push_back(std::move(points));
        }
    }
    std::vector<std::array<int, 3>> triangles;
    for (Outline& outline : outlines) {
        // Rightmost holes first, so later bridges cannot cross earlier ones.
        std::sort(outline.holes.begin(), outline.holes.end(), [](const auto& a, const auto& b) {
            auto maxX = [](const std::vector<Point>& h) {
                double x = -std::numeric_limits<double>::infinity();
                for (const Point& q : h) {
                    x = std::max(x, q.p.x);
                }
                return x;
            };
            return maxX(a) > maxX(b);
        });
        for (const auto& hole : outline.holes) {
            Bridge(outline.points, hole);
        }
        EarClip(std::move(outline.points), triangles);
    }
    return triangles;
}

}  // namespace Engine::FractureDetail
