#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sfx {

class Buffer;

// 16-bit PCM contents of a WAV file, samples interleaved by channel.
struct WavData {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

// Writes the buffer as 16-bit PCM (rounded, clamped to full scale). Returns false with a
// reason in error when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const Buffer& buffer, std::string& error);

// Reads a PCM WAV file written by WriteWav (unknown chunks are skipped). Returns false with a
// reason in error for a missing file, a bad header or a format other than 16-bit PCM.
bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error);

}  // namespace Sfx
