#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Sfx {

// What an encoded effect may lose against its WAV: it must keep its length, its level, its
// loudness and the balance of its spectrum, so it sounds the same to a player.
inline constexpr double kMaxPeakChangeDb = 1.0;    // peak level
inline constexpr double kMaxRmsChangeDb = 0.5;     // loudness
inline constexpr double kMaxBandChangeDb = 1.5;    // power of each octave band that matters
inline constexpr double kBandThresholdDb = -20.0;  // a band matters from 1 % of the power up
inline constexpr double kMaxDecodedPeak = 0.999;   // the encoding does not push it into clipping

// Decodes <name>.ogg in encodedDir for each of names (every .ogg there when names is empty) and
// compares it with <name>.wav in wavDir (as synthesised): same channels, rate and frames, and the
// limits above. Prints one line per file (peak, loudness, signal-to-error ratio, the largest band
// change) and every failure to out. Returns the number of failures (0 = all good).
int CompareEncoded(const std::filesystem::path& wavDir, const std::filesystem::path& encodedDir,
                   const std::vector<std::string>& names, std::ostream& out);

}  // namespace Sfx
