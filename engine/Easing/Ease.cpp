/*
 * Maps linear progress to eased progress, leaving the arithmetic of each curve to tweeny.
 * ApplyEase clamps its input, answers both ends itself and sends what lies between through one
 * switch to Run, which fixes the output range. EaseName is a separate switch over the same
 * enumerators, so a new ease needs a case in both. No state is kept between calls.
 */
#include "engine/Easing/Ease.h"

#include <algorithm>

#include <tweeny/easing.h>

namespace Engine {
namespace {

using E = tweeny::easing;

// Float bounds keep tweeny's arithmetic in float, and running from 0 to 1 makes the result a
// progress fraction: t = 0.5 gives 0.25 for quadraticInEasing and 0.75 for quadraticOutEasing.
template <class Curve>
float Run(float t) {
    return Curve::run(t, 0.0f, 1.0f);
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // Progress beyond the ends is held there: 1.3 returns 1 and -0.2 returns 0. NaN passes the
    // clamp and both checks below.
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact for every curve (the exponential ones otherwise stop 2^-10 short).
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return Run<E::linearEasing>(t);
        case Ease::InQuad:
            return Run<E::quadraticInEasing>(t);
        case Ease::OutQuad:
            return Run<E::quadraticOutEasing>(t);
        case Ease::InOutQuad:
            return Run<E::quadraticInOutEasing>(t);
        case Ease::InCubic:
            return Run<E::cubicInEasing>(t);
        case Ease::OutCubic:
            return Run<E::cubicOutEasing>(t);
        case Ease::InOutCubic:
            return Run<E::cubicInOutEasing>(t);
        case Ease::InQuart:
            return Run<E::quarticInEasing>(t);
        case Ease::OutQuart:
            return Run<E::quarticOutEasing>(t);
        case Ease::InOutQuart:
            return Run<E::quarticInOutEasing>(t);
        // Back and elastic results are not clamped: InBack at t = 0.5 gives about -0.088, so
        // callers must accept values outside [0, 1].
        case Ease::InBack:
            return Run<E::backInEasing>(t);
        case Ease::OutBack:
            return Run<E::backOutEasing>(t);
        case Ease::InOutBack:
            return Run<E::backInOutEasing>(t);
        case Ease::InElastic:
            return Run<E::elasticInEasing>(t);
        case Ease::OutElastic:
            return Run<E::elasticOutEasing>(t);
        case Ease::InOutElastic:
            return Run<E::elasticInOutEasing>(t);
        case Ease::InBounce:
            return Run<E::bounceInEasing>(t);
        case Ease::OutBounce:
            return Run<E::bounceOutEasing>(t);
        case Ease::InOutBounce:
            return Run<E::bounceInOutEasing>(t);
        case Ease::InSine:
            return Run<E::sinusoidalInEasing>(t);
        case Ease::OutSine:
            return Run<E::sinusoidalOutEasing>(t);
        case Ease::InOutSine:
            return Run<E::sinusoidalInOutEasing>(t);
        case Ease::InExpo:
            return Run<E::exponentialInEasing>(t);
        case Ease::OutExpo:
            return Run<E::exponentialOutEasing>(t);
        case Ease::InOutExpo:
            return Run<E::exponentialInOutEasing>(t);
    }
    // Reached only by a value without a case, such as an integer cast to Ease; it then behaves
    // like Linear. With no default label, compilers that check enum switches can report a
    // forgotten enumerator.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
    }
    // The result is never null and points to a string literal, so callers must not free it.
    return "?";
}

}  // namespace Engine
