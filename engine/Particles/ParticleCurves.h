#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Easing/EaseCurve.h"

namespace Engine {

// A value that is a constant, random between two constants, a curve over normalised time (0 =
// start, 1 = end; the tween layer's key curves, held flat outside their keys), or random between
// two curves (the usual particle parameter).
struct MinMaxCurve {
    enum class Mode { Constant, RandomBetweenConstants, Curve, RandomBetweenCurves };

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    static MinMaxCurve Between(float min, float max);
    // Keys at least one each.
    static MinMaxCurve FromCurve(std::vector<CurveKey> keys, float multiplier = 1.0f);
    static MinMaxCurve BetweenCurves(std::vector<CurveKey> min, std::vector<CurveKey> max,
                                     float multiplier = 1.0f);

    // At normalised time `t`; `blend` (0-1) picks between the two ends of the random modes.
    float Evaluate(float t, float blend = 0.0f) const;

    Mode mode = Mode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    EaseCurve curveMin;
    EaseCurve curveMax;
    float multiplier = 1.0f;
};

// A colour key of a gradient (straight alpha).
struct GradientKey {
    float time = 0.0f;
    glm::vec4 color{1.0f};
};

// Colours over normalised time, blended linearly between keys.
struct Gradient {
    std::vector<GradientKey> keys;

    glm::vec4 Evaluate(float t) const;
    // A gradient from `a` to `b`.
    static Gradient Between(const glm::vec4& a, const glm::vec4& b);
};

// A colour that is fixed, random between two, taken from a gradient over time, or a random
// point of a gradient.
struct MinMaxGradient {
    enum class Mode { Color, RandomBetweenColors, Gradient, RandomColor };

    MinMaxGradient() = default;
    MinMaxGradient(const glm::vec4& color) : colorMin(color), colorMax(color) {}
    static MinMaxGradient Between(const glm::vec4& a, const glm::vec4& b);
    static MinMaxGradient FromGradient(Engine::Gradient gradient);
    static MinMaxGradient RandomFrom(Engine::Gradient gradient);

    glm::vec4 Evaluate(float t, float blend = 0.0f) const;

    Mode mode = Mode::Color;
    glm::vec4 colorMin{1.0f};
    glm::vec4 colorMax{1.0f};
    Engine::Gradient gradient;
};

}  // namespace Engine
