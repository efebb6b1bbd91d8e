/*
 * Converts between a sample buffer and the bytes of a 16-bit PCM WAV file. Both directions hold
 * the whole file in memory: writing builds header and samples in one byte vector and then saves
 * it, while reading loads everything and walks the chunks. The small Put and Get helpers fix the
 * byte order as little-endian whatever the host uses. The Get helpers and TagIs do no bounds
 * checks, so the reader must compare sizes before it calls them.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "Buffer.h"
#include "Dsp.h"

namespace Sfx {

namespace {

void PutU16(std::vector<char>& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::vector<char>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The unsigned char casts stop a byte of 0x80 or more from sign-extending where char is signed,
// which would flood the upper bits. Bytes 0x34 0x12 give 0x1234.
uint32_t GetU16(const std::vector<char>& in, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(in[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(in[at + 1])) << 8;
}

uint32_t GetU32(const std::vector<char>& in, std::size_t at) {
    return GetU16(in, at) | GetU16(in, at + 2) << 16;
}

bool TagIs(const std::vector<char>& in, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const Buffer& buffer, std::string& error) {
    const uint32_t channels = static_cast<uint32_t>(buffer.channels());
    const uint32_t frames = static_cast<uint32_t>(buffer.frames());
    const uint32_t dataBytes = frames * channels * 2;

    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples. 100 stereo frames give 400 data bytes, a field of 436 and a file
    // of 444; ReadWav rejects a file where the two disagree.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            const float s = std::clamp(buffer.channel(static_cast<int>(c))[i], -1.0f, 1.0f);
            // Scaling by 32767 keeps the range symmetric, so -1 becomes -32767 and -32768 is not
            // produced. lround takes halves away from zero: 0.5 gives 16383.5, stored as 16384.
            const long v = std::clamp(std::lround(s * 32767.0f), -32767L, 32767L);
            PutU16(out, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
        }
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// On failure out may already hold the format fields or samples of chunks parsed before the error.
bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open";
        return false;
    }
    const std::vector<char> in((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (in.size() < 12 || !TagIs(in, 0, "RIFF") || !TagIs(in, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    if (GetU32(in, 4) + 8 != in.size()) {
        error = "RIFF size does not match the file size";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= in.size()) {
        const uint32_t size = GetU32(in, at + 4);
        const std::size_t body = at + 8;
        // Keeps later reads inside the vector, provided they stay within size bytes of body.
        if (body + size > in.size()) {
            error = "chunk runs past the end of the file";
            return false;
        }
        if (TagIs(in, at, "fmt ")) {
            if (size < 16 || GetU16(in, body) != 1) {
                error = "format is not PCM";
                return false;
            }
            out.channels = static_cast<int>(GetU16(in, body + 2));
            out.sampleRate = static_cast<int>(GetU32(in, body + 4));
            out.bitsPerSample = static_cast<int>(GetU16(in, body + 14));
            const uint32_t blockAlign = GetU16(in, body + 12);
            // Rejecting zero channels here also keeps the frame-size modulo in the data branch
            // from dividing by zero.
            if (out.bitsPerSample != 16 || out.channels < 1 ||
                blockAlign != static_cast<uint32_t>(out.channels) * 2 ||
                GetU32(in, body + 8) != static_cast<uint32_t>(out.sampleRate) * blockAlign) {
                error = "not consistent 16-bit PCM";
                return false;
            }
            haveFormat = true;
        } else if (TagIs(in, at, "data")) {
            if (!haveFormat) {
                error = "data chunk before fmt chunk";
                return false;
            }
            if (size % (static_cast<uint32_t>(out.channels) * 2) != 0) {
                error = "data size is not a whole number of frames";
                return false;
            }
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(GetU16(in, body + i * 2));
            }
            haveData = true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte that size leaves
        // out: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = "missing fmt or data chunk";
        return false;
    }
    return true;
}

}  // namespace Sfx
