/*
 * Builds a complete WAV file as a byte string, so audio tests need no files on disk. The samples
 * are encoded first, because the format fields and the chunk sizes written in front of them depend
 * on the result.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Engine::Testing {

// Writes a RIFF/WAVE file in memory: PCM of 8 (unsigned), 16, 24 or 32 bits, or 32-bit float
// (`floatSamples`), from interleaved samples in -1..1.
inline std::string MakeWav(const std::vector<float>& samples, int channels, int rate, int bits,
                           bool floatSamples = false) {
    std::string data;
    for (float s : samples) {
        if (floatSamples) {
            // Floats are copied as they lie in memory, four bytes each, so `bits` must be 32 here
            // for the header to agree.
            char bytes[4];
            std::memcpy(bytes, &s, 4);
            data.append(bytes, 4);
            continue;
        }
        if (bits == 8) {
            // Eight-bit samples are centred on 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
            data.push_back(static_cast<char>(static_cast<std::uint8_t>(128 + s * 127)));
            continue;
        }
        // 16 bits give 32767. The 32-bit scale is spelled out because 1 << 31 does not fit an int.
        const double scale = bits == 32 ? 2147483647.0 : (1 << (bits - 1)) - 1;
        const auto value = static_cast<std::int64_t>(s * scale);
        // Low byte first, as RIFF requires.
        for (int b = 0; b < bits / 8; ++b) {
            data.push_back(static_cast<char>((value >> (8 * b)) & 0xff));
        }
    }
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    const int bytesPerSample = bits / 8;
    std::string fmt = u16(floatSamples ? 3 : 1) + u16(static_cast<std::uint16_t>(channels)) +
                      u32(static_cast<std::uint32_t>(rate)) +
                      u32(static_cast<std::uint32_t>(rate * channels * bytesPerSample)) +
                      u16(static_cast<std::uint16_t>(channels * bytesPerSample)) +
                      u16(static_cast<std::uint16_t>(bits));
    std::string body = "WAVE";
    body += "fmt " + u32(static_cast<std::uint32_t>(fmt.size())) + fmt;
    body += "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
    // The outer size counts from "WAVE" on, without the eight bytes before it.
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace Engine::Testing
