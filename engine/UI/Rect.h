#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace Engine::UI {

// An axis-aligned rectangle: the corner with the smallest coordinates plus a size. Used for
// element rects (canvas units, in the element's own space) and for clip rects (screen pixels).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    // Half-open on the far edges, so neighbouring rects never both contain a point.
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool Overlaps(const Rect& other) const {
        return x < other.xMax() && other.x < xMax() && y < other.yMax() && other.y < yMax();
    }
    // The common part; zero-sized when they do not meet.
    Rect Intersect(const Rect& other) const {
        const glm::vec2 lo = glm::max(min(), other.min());
        const glm::vec2 hi = glm::max(lo, glm::min(max(), other.max()));
        return MinMax(lo, hi);
    }
    static Rect MinMax(const glm::vec2& min, const glm::vec2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine::UI
