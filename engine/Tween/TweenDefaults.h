#pragma once

#include "engine/Easing/Ease.h"
#include "engine/Tween/TweenTypes.h"

namespace Engine {

// The options every new tween starts with (sequences always start linear). Process-wide; change
// them at start-up, before tweens are made. Main thread only.
struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    // Catmull-Rom path samples per segment.
    int pathResolution = 10;

    static TweenDefaults& Get();
};

}  // namespace Engine
