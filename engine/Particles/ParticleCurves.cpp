/*
 * Turns a time and a blend factor into the scalar and colour parameters of particles. The static
 * factories fill just the fields their mode reads, and Evaluate switches on that mode, so the
 * other fields keep their defaults and are ignored. Scalar curves delegate to EaseCurve, while
 * gradients go through the key walk here. Nothing random is drawn: the caller supplies `blend`, so
 * equal inputs give equal results.
 */
#include "engine/Particles/ParticleCurves.h"

#include <algorithm>

namespace Engine {
namespace {

// Linear between keys, held flat outside them.
template <class Key, class Value>
Value EvaluateKeys(const std::vector<Key>& keys, float t, Value Key::*member, Value fallback) {
    if (keys.empty()) {
        return fallback;
    }
    if (t <= keys.front().time) {
        return keys.front().*member;
    }
    // Keys must be in ascending time, as the first one at or after `t` ends the segment. With two
    // keys at 0.5, t = 0.5 takes the first one's value and anything later starts from the second,
    // which makes a hard step.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.1 / 0.4 = 0.25.
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.*member + (b.*member - a.*member) * f;
        }
    }
    return keys.back().*member;
}

}  // namespace

MinMaxCurve MinMaxCurve::Between(float min, float max) {
    MinMaxCurve curve;
    curve.mode = Mode::RandomBetweenConstants;
    curve.constantMin = min;
    curve.constantMax = max;
    return curve;
}

MinMaxCurve MinMaxCurve::FromCurve(std::vector<CurveKey> keys, float multiplier) {
    MinMaxCurve curve;
    curve.mode = Mode::Curve;
    curve.curveMax = EaseCurve(std::move(keys));
    curve.multiplier = multiplier;
    return curve;
}

MinMaxCurve MinMaxCurve::BetweenCurves(std::vector<CurveKey> min, std::vector<CurveKey> max,
                                       float multiplier) {
    MinMaxCurve curve;
    curve.mode = Mode::RandomBetweenCurves;
    curve.curveMin = EaseCurve(std::move(min));
    curve.curveMax = EaseCurve(std::move(max));
    curve.multiplier = multiplier;
    return curve;
}

float MinMaxCurve::Evaluate(float t, float blend) const {
    switch (mode) {
        case Mode::Constant:
            return constantMax;
        case Mode::RandomBetweenConstants:
            // Between(2, 6) with blend 0.25 gives 3; the default blend of 0 gives the minimum.
            // `multiplier` scales curves, not constants.
            return constantMin + (constantMax - constantMin) * blend;
        case Mode::Curve:
            return multiplier * curveMax.Evaluate(t);
        case Mode::RandomBetweenCurves: {
            const float a = curveMin.Evaluate(t);
            const float b = curveMax.Evaluate(t);
            return multiplier * (a + (b - a) * blend);
        }
    }
    return 0.0f;
}

glm::vec4 Gradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, &GradientKey::color, glm::vec4(1.0f));
}

Gradient Gradient::Between(const glm::vec4& a, const glm::vec4& b) {
    return Gradient{{{0.0f, a}, {1.0f, b}}};
}

MinMaxGradient MinMaxGradient::Between(const glm::vec4& a, const glm::vec4& b) {
    MinMaxGradient g;
    g.mode = Mode::RandomBetweenColors;
    g.colorMin = a;
    g.colorMax = b;
    return g;
}

MinMaxGradient MinMaxGradient::FromGradient(Engine::Gradient gradient) {
    MinMaxGradient g;
    g.mode = Mode::Gradient;
    g.gradient = std::move(gradient);
    return g;
}

MinMaxGradient MinMaxGradient::RandomFrom(Engine::Gradient gradient) {
    MinMaxGradient g;
    g.mode = Mode::RandomColor;
    g.gradient = std::move(gradient);
    return g;
}

glm::vec4 MinMaxGradient::Evaluate(float t, float blend) const {
    switch (mode) {
        case Mode::Color:
            return colorMax;
        case Mode::RandomBetweenColors:
            return glm::mix(colorMin, colorMax, blend);
        case Mode::Gradient:
            return gradient.Evaluate(t);
        case Mode::RandomColor:
            // Time is ignored: `blend` is the position in the gradient, so a caller that keeps its
            // blend keeps its colour.
            return gradient.Evaluate(blend);
    }
    return glm::vec4(1.0f);
}

}  // namespace Engine
