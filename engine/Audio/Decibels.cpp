/*
 * Converts between decibels and linear gain; input at or below silence, and NaN, gives gain 0 one
 * way and kSilenceDecibels the other.
 */
#include "engine/Audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float DecibelsToGain(float decibels) {
    if (!(decibels > kSilenceDecibels)) {  // NaN counts as silence too
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

float GainToDecibels(float gain) {
    if (!(gain > 0.0f)) {
        return kSilenceDecibels;
    }
    return std::max(kSilenceDecibels, 20.0f * std::log10(gain));
}

}  // namespace Engine
