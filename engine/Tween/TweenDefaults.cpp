/*
 * Hands out the one process-wide set of tween defaults, constructed on the first call.
 */
#include "engine/Tween/TweenDefaults.h"

namespace Engine {

TweenDefaults& TweenDefaults::Get() {
    static TweenDefaults defaults;
    return defaults;
}

}  // namespace Engine
