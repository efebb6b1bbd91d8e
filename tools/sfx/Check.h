#pragma once

#include <filesystem>
#include <ostream>

namespace Sfx {

// Limits every generated WAV must meet.
inline constexpr double kMaxPeak = 0.95;        // of full scale: headroom, never clipping
inline constexpr double kMinPeak = 0.3;         // of full scale: not accidentally near-silent
inline constexpr double kMaxDcOffset = 0.01;    // mean of a channel, of full scale
inline constexpr double kMaxEndLevel = 0.01;    // first and last sample of a one-shot
inline constexpr double kSeamJumpFactor = 4.0;  // seam jump against the RMS sample-to-sample step

// Reads back every .wav in dir and checks its header (16-bit PCM, 44100 Hz, one or two
// channels, at least one frame), its peak, its DC offset, click-free ends for one-shots and a
// continuous seam for loops; also that every sound of the table is there. Prints one line per
// file and every failure to out. Returns the number of failures (0 = all good).
int CheckDirectory(const std::filesystem::path& dir, std::ostream& out);

}  // namespace Sfx
