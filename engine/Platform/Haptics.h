#pragma once

#include <memory>
#include <vector>

namespace Engine {

enum class HapticStyle {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// One pulse asked of the device.
struct HapticPulse {
    HapticStyle style = HapticStyle::MediumImpact;
    int milliseconds = 0;  // > 0 for a plain vibration of that length; 0 for a styled impact
    double time = 0.0;     // realtimeSinceStartup of the world when asked (0 without a world)
};

// What plays a pulse on the device: a phone's vibrator service would sit behind this.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Play(const HapticPulse& pulse) = 0;
};

// Haptic feedback. The desktop has no vibrator: every pulse is logged and recorded (tests read
// pulses()), and passed to a device when one is installed. Main thread only.
class Haptics {
public:
    static void Impact(HapticStyle style);
    // A plain vibration of `milliseconds` (clamped to 1..5000).
    static void Vibrate(int milliseconds);

    // Pulses asked since start or the last ClearRecords.
    static const std::vector<HapticPulse>& pulses();
    static void ClearRecords();
    // Installs the device that plays pulses (nullptr: record only).
    static void SetDevice(std::unique_ptr<HapticsDevice> device);
    static const char* StyleName(HapticStyle style);
};

}  // namespace Engine
