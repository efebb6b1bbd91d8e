#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Tween/TweenTypes.h"

namespace Engine {

// A path through points, as a polyline: Catmull-Rom curves are sampled `resolution` points per
// segment (the ends are their own outer control points). Positions are looked up by distance
// along the polyline, so a path travelled at an even rate moves at an even speed.
class TweenPath {
public:
    TweenPath() = default;
    TweenPath(std::vector<glm::vec3> points, PathType type, int resolution);

    // The point `fraction` (0..1, clamped) of the way along by length.
    glm::vec3 PointAt(float fraction) const;
    // The Catmull-Rom point of segment `segment` (from points[segment] to points[segment + 1])
    // at `t` in [0, 1].
    glm::vec3 CurvePoint(int segment, float t) const;

    float length() const { return length_; }
    const std::vector<glm::vec3>& points() const { return points_; }
    const std::vector<glm::vec3>& samples() const { return samples_; }

private:
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> samples_;
    std::vector<float> distances_;  // along the polyline, one per sample
    float length_ = 0.0f;
};

}  // namespace Engine
