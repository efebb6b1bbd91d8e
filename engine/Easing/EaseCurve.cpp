/*
 * Builds and samples a curve that is either a list of keys or a wrapped function. The constructors
 * establish what Evaluate relies on: at least one key, sorted by time with NaN tangents filled in,
 * or a callable function.
 */
#include "engine/Easing/EaseCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

EaseCurve::EaseCurve() : EaseCurve(std::vector<CurveKey>{{0, 0, 1, 1}, {1, 1, 1, 1}}) {}

EaseCurve::EaseCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) {
        throw std::invalid_argument("EaseCurve needs at least one key");
    }
    // Stable, so keys sharing a time keep the caller's order and can form a step: between outer
    // keys, the last of them gives the value at that exact time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    const std::size_t n = keys_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Smooth tangent: the slope between the neighbours (one-sided at the ends).
        const CurveKey& prev = keys_[i == 0 ? 0 : i - 1];
        const CurveKey& next = keys_[i + 1 < n ? i + 1 : n - 1];
        const float span = next.time - prev.time;
        // Keys (0,0), (1,2), (2,2) give the middle one (2 - 0) / 2 = 1. A lone key is its own
        // neighbour on both sides, so its span is 0 and its slope flat.
        const float slope = span > 0.0f ? (next.value - prev.value) / span : 0.0f;
        if (std::isnan(keys_[i].inTangent)) {
            keys_[i].inTangent = slope;
        }
        if (std::isnan(keys_[i].outTangent)) {
            keys_[i].outTangent = slope;
        }
    }
}

EaseCurve::EaseCurve(std::function<float(float)> function) : function_(std::move(function)) {
    if (!function_) {
        throw std::invalid_argument("EaseCurve needs a function");
    }
}

EaseCurve EaseCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return EaseCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

EaseCurve EaseCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return EaseCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float EaseCurve::Evaluate(float t) const {
    if (function_) {
        return function_(t);
    }
    if (t <= keys_.front().time) {
        return keys_.front().value;
    }
    if (t >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key later than t; with t strictly between the end times, it has a key before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float time, const CurveKey& k) { return time < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    // Cubic Hermite with tangents scaled to the segment.
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time but s runs from 0 to 1, hence the factor span. With flat
    // tangents and values 0 and 1, s = 0.25 gives 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Engine
