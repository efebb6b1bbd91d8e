/*
 * Turns a list of points into a polyline plus a table of running lengths, then answers position
 * queries from that table. The constructor does all the sampling once, so PointAt only has to
 * search and interpolate. The samples and distances stay parallel, and both are empty when no
 * points were given.
 */
#include "engine/Tween/TweenPath.h"

#include <algorithm>

namespace Engine {

TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type, int resolution)
    : points_(std::move(points)) {
    if (points_.empty()) {
        return;
    }
    const int segments = static_cast<int>(points_.size()) - 1;
    // A resolution below 1 would add no samples for a curved segment and would divide by zero in
    // the loop's step.
    resolution = std::max(1, resolution);
    samples_.push_back(points_.front());
    for (int s = 0; s < segments; ++s) {
        if (type == PathType::Linear) {
            samples_.push_back(points_[s + 1]);
            continue;
        }
        // Starts at 1 because t = 0 is the previous segment's last sample. Three points at
        // resolution 10 give 1 + 2 × 10 = 21 samples.
        for (int i = 1; i <= resolution; ++i) {
            samples_.push_back(CurvePoint(s, static_cast<float>(i) / resolution));
        }
    }
    distances_.reserve(samples_.size());
    distances_.push_back(0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        distances_.push_back(distances_.back() + glm::distance(samples_[i - 1], samples_[i]));
    }
    length_ = distances_.back();
}

glm::vec3 TweenPath::CurvePoint(int segment, float t) const {
    const int last = static_cast<int>(points_.size()) - 1;
    // Clamping the index repeats the end points, so segment 0 uses points_[0] as both p0 and p1.
    auto at = [&](int i) { return points_[std::clamp(i, 0, last)]; };
    const glm::vec3 p0 = at(segment - 1);
    const glm::vec3 p1 = at(segment);
    const glm::vec3 p2 = at(segment + 1);
    const glm::vec3 p3 = at(segment + 2);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

glm::vec3 TweenPath::PointAt(float fraction) const {
    if (samples_.empty()) {
        return glm::vec3(0.0f);
    }
    if (length_ <= 0.0f) {
        return fraction >= 1.0f ? samples_.back() : samples_.front();
    }
    const float d = std::clamp(fraction, 0.0f, 1.0f) * length_;
    // Finds the first sample strictly past d. As distances_[0] is 0 and d is not negative, the
    // index is at least 1 and i - 1 is valid. With distances 0, 2, 6 and fraction 0.5, d is 3, i
    // is 2 and s is (3 - 2) / 4 = 0.25.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    if (it == distances_.end()) {
        return samples_.back();
    }
    const std::size_t i = static_cast<std::size_t>(it - distances_.begin());
    const float span = distances_[i] - distances_[i - 1];
    const float s = span > 0.0f ? (d - distances_[i - 1]) / span : 1.0f;
    return glm::mix(samples_[i - 1], samples_[i], s);
}

}  // namespace Engine
