#pragma once

namespace Engine {

// The quietest level a mixer holds: at or below it a group is silent.
inline constexpr float kSilenceDecibels = -80.0f;
// The loudest a mixer parameter may be set to.
inline constexpr float kMaxDecibels = 20.0f;

// Linear gain of a level in decibels: 10^(dB / 20), so 0 dB is 1, -6.02 dB about 0.5 and
// -20 dB 0.1. kSilenceDecibels and below give exactly 0.
float DecibelsToGain(float decibels);

// The inverse, 20 * log10(gain); gains of 0 and below give kSilenceDecibels, and no level is
// below it.
float GainToDecibels(float gain);

}  // namespace Engine
