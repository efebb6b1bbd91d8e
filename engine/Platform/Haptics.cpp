/*
 * Turns haptic requests into pulses that are logged, kept in a list and played if a device is
 * installed. Impact and Vibrate both go through Record, which stamps the time. The list grows
 * until ClearRecords empties it.
 */
#include "engine/Platform/Haptics.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Core/World.h"

namespace Engine {
namespace {

struct HapticsState {
    std::vector<HapticPulse> pulses;
    std::unique_ptr<HapticsDevice> device;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

void Record(HapticPulse pulse) {
    pulse.time = World::HasCurrent() ? World::Current().time().realtimeSinceStartup : 0.0;
    HapticsState& state = State();
    state.pulses.push_back(pulse);
    if (state.device) {
        // The device gets the local copy, not the list element, so one that clears the records
        // while playing does not invalidate its argument.
        state.device->Play(pulse);
    }
}

}  // namespace

void Haptics::Impact(HapticStyle style) {
    Log::Info("Haptics: {}", StyleName(style));
    Record({style, 0, 0.0});
}

void Haptics::Vibrate(int milliseconds) {
    // At least 1, because a length of 0 marks a styled impact: 0 becomes 1 and 9000 becomes 5000.
    milliseconds = std::clamp(milliseconds, 1, 5000);
    Log::Info("Haptics: vibrate {} ms", milliseconds);
    Record({HapticStyle::MediumImpact, milliseconds, 0.0});
}

const std::vector<HapticPulse>& Haptics::pulses() {
    return State().pulses;
}

void Haptics::ClearRecords() {
    State().pulses.clear();
}

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    State().device = std::move(device);
}

const char* Haptics::StyleName(HapticStyle style) {
    switch (style) {
        case HapticStyle::Selection:
            return "Selection";
        case HapticStyle::Success:
            return "Success";
        case HapticStyle::Warning:
            return "Warning";
        case HapticStyle::Failure:
            return "Failure";
        case HapticStyle::LightImpact:
            return "LightImpact";
        case HapticStyle::MediumImpact:
            return "MediumImpact";
        case HapticStyle::HeavyImpact:
            return "HeavyImpact";
        case HapticStyle::RigidImpact:
            return "RigidImpact";
        case HapticStyle::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Unknown";
}

}  // namespace Engine
