/*
 * Checks the easing functions against reference formulas, and EaseCurve against values worked out
 * by hand. Oracle evaluates each formula in double, with OutBounce as the shared piece of the
 * three bounce curves, and the first test compares ApplyEase with it for each entry of kAllEases.
 * The remaining tests cover progress outside 0 to 1 and curves built from presets, keys or a
 * function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/Easing/Ease.h"
#include "engine/Easing/EaseCurve.h"

using namespace Engine;

namespace {

// The textbook forms of the curves, written independently of the library the engine uses.
double OutBounce(double t) {
    // Four parabolas of one steepness, each shifted sideways and up. As n equals d squared, the
    // first reaches 1 at t = 1/d. The second bottoms out at 0.75 when t = 1.5/d and is back at 1
    // half a unit of 1/d later: 0.5 * 0.5 + 0.75 = 1. The last two do the same with lower bounces,
    // ending at 1 when t = 1.
    const double n = 7.5625, d = 2.75;
    auto arc = [n](double u) { return n * u * u; };
    if (t < 1 / d)
        return arc(t);
    if (t < 2 / d)
        return arc(t - 1.5 / d) + 0.75;
    if (t < 2.5 / d)
        return arc(t - 2.25 / d) + 0.9375;
    return arc(t - 2.625 / d) + 0.984375;
}

double Oracle(Ease ease, double t) {
    const double pi = std::numbers::pi;
    // c3 is c1 + 1 so that InBack ends at c3 - c1 = 1.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
    const double c4 = 2 * pi / 3, c5 = 2 * pi / 4.5;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The InOut curves join two halves at t = 0.5, where both must give 0.5: here 2 * 0.25
            // on the left and 1 - 1 / 2 on the right.
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5 ? std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2) / 2
                           : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            // The ends are returned directly because the formula misses 0 slightly at t = 0, by
            // about 2^-10 / 2.
            return t == 0 || t == 1 ? t
                                    : -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
        case Ease::OutElastic:
            return t == 0 || t == 1 ? t : std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1)
                return t;
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                           : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
        case Ease::InBounce:
            // The In form is the Out form turned half way round: at t = 0.25, OutBounce(0.75) is
            // about 0.9727, so the result is about 0.0273.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InExpo:
            return t == 0 ? 0 : std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1)
                return t;
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    }
    // Reached only by an Ease value that has no case above. EXPECT_NEAR fails against NaN, so a
    // curve in kAllEases without a formula here shows up as a failing test.
    return NAN;
}

// Every curve against its formula over [0, 1], midpoint included; the ends are exact.
TEST(EaseTest, EveryCurveMatchesItsFormula) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
        for (int i = 1; i < 64; ++i) {
            // Steps of 1/64 are exact in binary, so narrowing t to float loses nothing and both
            // sides evaluate the same point.
            const double t = i / 64.0;
            EXPECT_NEAR(ApplyEase(ease, float(t)), Oracle(ease, t), 1e-4) << "t=" << t;
        }
        EXPECT_NEAR(ApplyEase(ease, 0.5f), Oracle(ease, 0.5), 1e-4);
    }
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    // The back curves leave the 0 to 1 range, so they expose missing clamping clearly: unclamped,
    // OutBack at -0.5 would give about -4.3 and InBack at 1.5 about 5.3.
    EXPECT_EQ(ApplyEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(Ease::InBack, 1.5f), 1.0f);
}

TEST(EaseCurveTest, PresetsAndKeys) {
    const EaseCurve linear = EaseCurve::Linear();
    const EaseCurve smooth = EaseCurve::EaseInOut();
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f);
        EXPECT_NEAR(smooth.Evaluate(t), t * t * (3 - 2 * t), 1e-6f);  // flat ends: smoothstep
    }
    // Keys given out of order; outside them the curve holds its end values.
    const EaseCurve hump({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}});
    EXPECT_FLOAT_EQ(hump.Evaluate(0.5f), 1.0f);
    EXPECT_LT(hump.Evaluate(0.4f), 1.0f);  // auto tangent at the peak is flat
    EXPECT_LT(hump.Evaluate(0.6f), 1.0f);
    // The keys are symmetric about 0.5, so points equally far from the peak must match.
    EXPECT_NEAR(hump.Evaluate(0.4f), hump.Evaluate(0.6f), 1e-6f);
    EXPECT_FLOAT_EQ(hump.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(hump.Evaluate(2.0f), 0.0f);
    // Explicit tangents: a straight line with slope 2 from (0, 0) reaches 2 at 1.
    const EaseCurve steep({{0, 0, 2, 2}, {1, 2, 2, 2}});
    // Both tangents equal the slope between the keys, which leaves no bend: 2 * 0.25 = 0.5.
    EXPECT_NEAR(steep.Evaluate(0.25f), 0.5f, 1e-6f);

    const EaseCurve fn([](float t) { return t * t; });
    EXPECT_FLOAT_EQ(fn.Evaluate(0.5f), 0.25f);
    // A curve without keys has no value to return, so construction itself must throw.
    EXPECT_THROW(EaseCurve(std::vector<CurveKey>{}), std::invalid_argument);
}

}  // namespace
