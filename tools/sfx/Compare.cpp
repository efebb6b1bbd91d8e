/*
 * Measures how far encoded Ogg Vorbis sounds have drifted from the WAV files of the same name.
 * CompareEncoded chooses the files and prints the results, and CompareFile decodes one pair and
 * checks peak, loudness and the spread of power over octave bands. The samples are compared index
 * by index, so a pair that differs in channels, rate or length is rejected before any measuring.
 * Each limit that is broken adds one message, and the number of messages is the result.
 */
#include "Compare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "Wav.h"

namespace Sfx {

namespace {

// Maps 16-bit samples to -1..1: -32768 becomes exactly -1, and 32767 falls just short of 1.
constexpr double kFullScale = 32768.0;
// Must stay a power of two, which Fft requires. At 44100 Hz one bin is about 21.5 Hz wide.
constexpr int kWindow = 2048;
// Octave bands by their upper edge in Hz; the last runs to half the rate.
constexpr std::array<double, 9> kBandTops = {125, 250, 500, 1000, 2000, 4000, 8000, 16000, 1e9};

// Takes a power, not an amplitude. The floor keeps silence finite, at -200 dB.
double Db(double power) {
    return 10.0 * std::log10(std::max(power, 1e-20));
}

// All values travel as double, so counts need %.0f and never %d. Arguments the format does not use
// are ignored, and text beyond 199 characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Radix-2 transform in place, without scaling; the length must be a power of two.
void Fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    // Puts the input into bit-reversed order. `j` counts with its bits mirrored, the carry running
    // downwards from the top bit: for n = 8 it goes 4, 2, 6 while i goes 1, 2, 3. Swapping only
    // when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    // Joins neighbouring blocks into blocks of twice the length until one is left. Both inputs are
    // read into `u` and `v` before either place is overwritten.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// The share of the power in each octave band (summed over channels), from Hann windows half
// overlapping; a sound shorter than a window is zero-padded.
std::array<double, kBandTops.size()> BandShares(const std::vector<double>& samples, int channels,
                                                int rate) {
    // Shares are relative to the total, so an even change in volume does not show up here.
    std::array<double, kBandTops.size()> bands{};
    const int frames = static_cast<int>(samples.size()) / channels;
    std::vector<std::complex<double>> x(kWindow);
    for (int c = 0; c < channels; ++c) {
        // The first window is taken even for a very short sound. Others follow while more than
        // half a window remains: 3000 frames use starts 0 and 1024, and the second window already
        // reaches past the end.
        for (int start = 0; start == 0 || start + kWindow / 2 < frames; start += kWindow / 2) {
            for (int i = 0; i < kWindow; ++i) {
                const int at = start + i;
                const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / kWindow);
                // The samples are interleaved, so one channel is read in steps of `channels`.
                x[static_cast<std::size_t>(i)] =
                    at < frames ? hann * samples[static_cast<std::size_t>(at * channels + c)] : 0.0;
            }
            Fft(x);
            // Bin 0 is the constant offset and is left out. The bins above half the window only
            // mirror the lower ones for real input.
            for (int k = 1; k <= kWindow / 2; ++k) {
                const double hz = static_cast<double>(k) * rate / kWindow;
                // Finds the first upper edge above `hz`, so a bin exactly on an edge belongs to
                // the next band. At 44100 Hz bin 10 lies near 215 Hz and falls into the band up to
                // 250.
                const auto band = static_cast<std::size_t>(
                    std::upper_bound(kBandTops.begin(), kBandTops.end(), hz) - kBandTops.begin());
                bands[std::min(band, bands.size() - 1)] +=
                    std::norm(x[static_cast<std::size_t>(k)]);
            }
        }
    }
    double total = 0;
    for (double b : bands) {
        total += b;
    }
    for (double& b : bands) {
        // The floor avoids dividing by zero: silence gives shares of zero.
        b /= std::max(total, 1e-30);
    }
    return bands;
}

// A file that cannot be opened gives false. An empty one succeeds with no bytes and is left for
// the decoder to reject.
bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// An empty result means the pair passed. `summary` is written only at the end, so an early return
// leaves it as the caller set it.
std::vector<std::string> CompareFile(const std::filesystem::path& wavPath,
                                     const std::filesystem::path& oggPath, std::string& summary) {
    std::vector<std::string> failures;
    WavData wav;
    std::string error;
    if (!ReadWav(wavPath, wav, error)) {
        failures.push_back(error);
        return failures;
    }
    std::string bytes;
    if (!ReadFile(oggPath, bytes)) {
        failures.push_back("cannot read " + oggPath.string());
        return failures;
    }
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    // Returns frames per channel, or a negative value on failure. The decoder allocates `output`,
    // and the caller has to free it.
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames <= 0) {
        std::free(output);
        failures.push_back("not a usable Ogg Vorbis file");
        return failures;
    }
    std::vector<double> decoded(static_cast<std::size_t>(frames) *
                                static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        decoded[i] = output[i] / kFullScale;
    }
    // Everything needed is now in `decoded`, so the buffer is released before the returns below.
    std::free(output);
    // Must come before the measuring loop, which reads both arrays at the same index.
    if (channels != wav.channels || rate != wav.sampleRate || frames != wav.frames()) {
        failures.push_back(Format("%.0f ch %.0f Hz %.0f frames, the WAV has %.0f ch", channels,
                                  rate, frames, wav.channels) +
                           Format(" %.0f Hz %.0f frames", wav.sampleRate, wav.frames()));
        return failures;
    }
    std::vector<double> original(wav.samples.size());
    double peakBefore = 0;
    double peakAfter = 0;
    double powerBefore = 0;
    double powerAfter = 0;
    double errorPower = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        original[i] = wav.samples[i] / kFullScale;
        peakBefore = std::max(peakBefore, std::fabs(original[i]));
        peakAfter = std::max(peakAfter, std::fabs(decoded[i]));
        powerBefore += original[i] * original[i];
        powerAfter += decoded[i] * decoded[i];
        errorPower += (decoded[i] - original[i]) * (decoded[i] - original[i]);
    }
    // Peaks are amplitudes while Db expects power, hence the factor of two: half the peak gives
    // about -6.02 dB.
    const double peakChange = 2.0 * (Db(peakAfter) - Db(peakBefore));
    // Both sums cover the same number of samples, so their ratio equals the ratio of the mean
    // powers.
    const double rmsChange = Db(powerAfter) - Db(powerBefore);
    if (std::fabs(peakChange) > kMaxPeakChangeDb) {
        failures.push_back(Format("peak changes by %+.2f dB", peakChange));
    }
    // Checked apart from the change, because a source that is already loud can reach full scale
    // with only a small shift.
    if (peakAfter > kMaxDecodedPeak) {
        failures.push_back(Format("decoded peak %.4f clips", peakAfter));
    }
    if (std::fabs(rmsChange) > kMaxRmsChangeDb) {
        failures.push_back(Format("loudness changes by %+.2f dB", rmsChange));
    }
    const auto before = BandShares(original, channels, rate);
    const auto after = BandShares(decoded, channels, rate);
    double worstBand = 0;
    double worstBandTop = 0;
    for (std::size_t b = 0; b < before.size(); ++b) {
        // Bands that hold little of the original power are skipped: a tiny absolute difference
        // there would be a large one in dB.
        if (Db(before[b]) < kBandThresholdDb) {
            continue;
        }
        const double change = Db(after[b]) - Db(before[b]);
        // Compares magnitudes but keeps the sign, so the summary tells a loss from a gain.
        if (std::fabs(change) > std::fabs(worstBand)) {
            worstBand = change;
            worstBandTop = kBandTops[b];
        }
        if (std::fabs(change) > kMaxBandChangeDb) {
            failures.push_back(
                Format("the band up to %.0f Hz changes by %+.2f dB", kBandTops[b], change));
        }
    }
    // The signal to error ratio is printed for information and has no limit; higher means closer.
    // The last band's edge is only a large bound, so it is shown as half the rate, 22050 Hz at
    // 44100.
    summary = Format("peak %+.2f dB  loudness %+.2f dB  signal/error %5.1f dB", peakChange,
                     rmsChange, Db(powerBefore) - Db(errorPower)) +
              Format("  worst band %+.2f dB (up to %.0f Hz)", worstBand,
                     std::min(worstBandTop, rate / 2.0));
    return failures;
}

}  // namespace

// Returns the number of failures, to which one file can add several. Named sounds are listed
// without checking that they exist, so a missing one fails when it is read. With no names, every
// .ogg directly inside the folder is taken.
int CompareEncoded(const std::filesystem::path& wavDir, const std::filesystem::path& encodedDir,
                   const std::vector<std::string>& names, std::ostream& out) {
    // The error code overloads turn a failed lookup into the message below in place of an
    // exception.
    std::error_code ec;
    if (!std::filesystem::is_directory(wavDir, ec) ||
        !std::filesystem::is_directory(encodedDir, ec)) {
        out << "FAIL " << wavDir.string() << " or " << encodedDir.string() << ": not a directory\n";
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names) {
        files.push_back(encodedDir / (name + ".ogg"));
    }
    if (names.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(encodedDir)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ogg") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const auto& ogg : files) {
        const std::string name = ogg.stem().string();
        std::string summary;
        const auto problems = CompareFile(wavDir / (name + ".wav"), ogg, summary);
        out << (problems.empty() ? "ok   " : "FAIL ") << name << "  " << summary << "\n";
        for (const std::string& p : problems) {
            out << "     " << name << ": " << p << "\n";
        }
        failures += static_cast<int>(problems.size());
    }
    // Finding nothing to compare counts as a failure, so an empty folder cannot pass. Given names
    // always fill the list, so this concerns the folder scan only.
    if (files.empty()) {
        out << "FAIL " << encodedDir.string() << ": no .ogg files\n";
        ++failures;
    }
    out << files.size() << " files, " << failures << " failures\n";
    return failures;
}

}  // namespace Sfx
