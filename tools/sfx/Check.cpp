/*
 * Reads finished WAV files back, measures each channel and reports the measurements that break the
 * limits in Check.h. CheckDirectory sorts the paths, looks each file stem up in the sound table
 * and hands path and definition to CheckFile, which takes its numbers from Measure and its message
 * text from Format. The definition chooses between the seam test for loops and the end-level test
 * for one-shots; a file without a definition gets the one-shot test. Stems met on the way are kept
 * in a set, so table entries with no file can be counted as failures at the end.
 */
#include "Check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Dsp.h"
#include "SoundTable.h"
#include "Wav.h"

namespace Sfx {

namespace {

// Magnitude of the lowest 16-bit sample, so scaled values lie in [-1, 1): -32768 becomes -1.0 and
// 32767 about 0.99997.
constexpr double kFullScale = 32768.0;

// Levels are fractions of full scale. The root mean square step between neighbouring samples is
// kept beside the seam jump because a jump only stands out against how fast the signal moves
// anyway.
struct ChannelStats {
    double peak = 0;
    double mean = 0;
    double first = 0;
    double last = 0;
    double seamJump = 0;
    double rmsStep = 0;
};

// Needs at least one frame, since the mean divides by n and the end samples are read directly;
// CheckFile returns on an empty file before it gets here.
ChannelStats Measure(const WavData& wav, int channel) {
    ChannelStats s;
    const int n = wav.frames();
    auto at = [&](int i) {
        // Samples are interleaved: in a stereo file, channel 1 of frame 3 is at 3 * 2 + 1 = 7.
        return wav.samples[static_cast<std::size_t>(i * wav.channels + channel)] / kFullScale;
    };
    double sum = 0;
    double steps = 0;
    for (int i = 0; i < n; ++i) {
        const double v = at(i);
        s.peak = std::max(s.peak, std::fabs(v));
        sum += v;
        if (i > 0) {
            const double d = v - at(i - 1);
            steps += d * d;
        }
    }
    s.mean = sum / n;
    s.first = at(0);
    s.last = at(n - 1);
    s.seamJump = std::fabs(s.first - s.last);
    s.rmsStep = n > 1 ? std::sqrt(steps / (n - 1)) : 0.0;
    return s;
}

// The values arrive as doubles, so even whole numbers such as a channel count need a
// floating-point conversion like %.0f. Text beyond 159 characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Checks one file; returns its failures, each as a line of text.
std::vector<std::string> CheckFile(const std::filesystem::path& path, const SoundDef* def,
                                   std::string& summary) {
    std::vector<std::string> failures;
    WavData wav;
    std::string error;
    if (!ReadWav(path, wav, error)) {
        failures.push_back(error);
        return failures;
    }
    if (wav.sampleRate != kSampleRate) {
        failures.push_back(Format("sample rate %.0f Hz, expected 44100", wav.sampleRate));
    }
    if (wav.channels != 1 && wav.channels != 2) {
        failures.push_back(Format("%.0f channels, expected 1 or 2", wav.channels));
        return failures;
    }
    if (wav.frames() == 0) {
        failures.push_back("no audio frames");
        return failures;
    }
    const bool loop = def != nullptr && def->loop;
    double peak = 0;
    double worstDc = 0;
    double worstSeam = 0;
    for (int c = 0; c < wav.channels; ++c) {
        const ChannelStats s = Measure(wav, c);
        peak = std::max(peak, s.peak);
        worstDc = std::max(worstDc, std::fabs(s.mean));
        if (std::fabs(s.mean) > kMaxDcOffset) {
            failures.push_back(Format("channel %.0f has a DC offset of %.4f", c, s.mean));
        }
        if (loop) {
            // The added 1 / 32768 allows one step of rounding when the signal barely moves. An RMS
            // step of 0.02 gives a limit of about 0.08.
            const double limit = kSeamJumpFactor * s.rmsStep + 1.0 / kFullScale;
            worstSeam = std::max(worstSeam, s.seamJump / std::max(s.rmsStep, 1e-9));
            if (s.seamJump > limit) {
                failures.push_back(
                    Format("channel %.0f jumps by %.4f at the loop seam (limit %.4f)", c,
                           s.seamJump, limit));
            }
        } else if (std::fabs(s.first) > kMaxEndLevel || std::fabs(s.last) > kMaxEndLevel) {
            failures.push_back(Format("channel %.0f starts at %.4f and ends at %.4f, not faded", c,
                                      s.first, s.last));
        }
    }
    if (peak > kMaxPeak) {
        failures.push_back(Format("peak %.3f above %.2f", peak, kMaxPeak));
    }
    if (peak < kMinPeak) {
        failures.push_back(Format("peak %.3f below %.2f", peak, kMinPeak));
    }
    // The floor of 1e-9 keeps the logarithm finite, so a silent file shows as -180 dBFS.
    summary =
        Format("%.0f ch %6.3f s", wav.channels,
               static_cast<double>(wav.frames()) / wav.sampleRate) +
        Format("  peak %5.2f dBFS  dc %.5f", 20.0 * std::log10(std::max(peak, 1e-9)), worstDc);
    if (loop) {
        summary += Format("  loop seam %.2f x rms step", worstSeam);
    }
    return failures;
}

}  // namespace

int CheckDirectory(const std::filesystem::path& dir, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        out << "FAIL " << dir.string() << ": not a directory\n";
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting keeps reports comparable between runs.
    std::sort(files.begin(), files.end());

    int failures = 0;
    std::set<std::string, std::less<>> seen;
    for (const auto& path : files) {
        const std::string name = path.stem().string();
        seen.insert(name);
        const SoundDef* def = FindSound(name);
        std::string summary;
        const std::vector<std::string> problems = CheckFile(path, def, summary);
        out << (problems.empty() ? "ok   " : "FAIL ") << name << "  " << summary
            << (def == nullptr ? "  (not a sound this tool makes)" : "") << "\n";
        for (const std::string& p : problems) {
            out << "     " << name << ": " << p << "\n";
        }
        // Counts problems rather than files, so one file can add several.
        failures += static_cast<int>(problems.size());
    }
    for (const SoundDef& def : AllSounds()) {
        if (seen.find(def.name) == seen.end()) {
            out << "FAIL " << def.name << ": missing from " << dir.string() << "\n";
            ++failures;
        }
    }
    out << files.size() << " files, " << failures << " failures\n";
    return failures;
}

}  // namespace Sfx
