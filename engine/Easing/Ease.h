#pragma once

#include <functional>

namespace Engine {

// The standard ease curves: progress in [0, 1] in, eased progress out (0 at 0, 1 at 1; back and
// elastic overshoot in between).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
};

// Eased progress of `ease` at `t` (clamped to [0, 1]). Exactly 0 at t = 0 and 1 at t = 1.
float ApplyEase(Ease ease, float t);

// Display name ("OutBack"), for logs and tests.
const char* EaseName(Ease ease);

// Every member of Ease, in declaration order (for sweeps).
inline constexpr Ease kAllEases[] = {
    Ease::Linear,       Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,
    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,    Ease::InOutQuart,
    Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,   Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce, Ease::InSine,
    Ease::OutSine,      Ease::InOutSine,  Ease::InExpo,    Ease::OutExpo,     Ease::InOutExpo,
};

}  // namespace Engine
