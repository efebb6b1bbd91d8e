#pragma once

#include <cstdint>

#include "game/core/SingletonComponent.h"

namespace Halvek {

// The haptic styles the game asks for.
enum class ImpactFeedbackStyle : std::int32_t {
    Heavy = 0,
    Medium = 1,
    Light = 2,
    Rigid = 3,
    Soft = 4,
};

// The phone's vibration. One pulse per call, of the style's length, unless the player switched
// vibration off (GameData's Vibrate; without player data it vibrates). The desktop's haptics
// record and log the pulse and need no set-up. Main thread only.
class VibrationManager : public SingletonComponent<VibrationManager> {
public:
    // Works with or without a VibrationManager in the scene.
    static void Vibrate(ImpactFeedbackStyle style);
    // The one-shot vibration of a style: Heavy 100 ms, Medium 50, Light 30, Rigid 20, Soft 10.
    static int Milliseconds(ImpactFeedbackStyle style);
};

}  // namespace Halvek
