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

// The phone's vibration: one impact pulse of the style per call, unless the player switched
// vibration off (GameData's Vibrate; without player data it vibrates). How long a style lasts
// on a device is the haptics device's business (a phone's: Heavy 100 ms, Medium 50, Light 30,
// Rigid 20, Soft 10); the desktop's haptics record and log the pulse. Main thread only.
class VibrationManager : public SingletonComponent<VibrationManager> {
public:
    // Works with or without a VibrationManager in the scene.
    static void Vibrate(ImpactFeedbackStyle style);
};

}  // namespace Halvek
