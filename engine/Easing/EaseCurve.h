#pragma once

#include <functional>
#include <limits>
#include <vector>

namespace Engine {

// One point of an EaseCurve. Tangents are slopes (value per unit of time); a NaN tangent is
// filled in smoothly from the neighbouring keys.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = std::numeric_limits<float>::quiet_NaN();
    float outTangent = std::numeric_limits<float>::quiet_NaN();
};

// A custom ease: a curve of keys joined by cubic Hermite segments, or any function of progress.
// Content defines the curves an editor would have drawn (e.g. the reward icons' flight curve).
// Evaluating outside the keys holds the first or last value. Copyable value type.
class EaseCurve {
public:
    // The straight line from (0, 0) to (1, 1).
    EaseCurve();
    // Keys in any order (sorted by time here); at least one.
    explicit EaseCurve(std::vector<CurveKey> keys);
    // A function of progress in [0, 1].
    explicit EaseCurve(std::function<float(float)> function);

    static EaseCurve Linear(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
    // Flat at both ends (smoothstep-like).
    static EaseCurve EaseInOut(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);

    float Evaluate(float t) const;

    const std::vector<CurveKey>& keys() const { return keys_; }
    bool isFunction() const { return static_cast<bool>(function_); }

private:
    std::vector<CurveKey> keys_;
    std::function<float(float)> function_;
};

}  // namespace Engine
