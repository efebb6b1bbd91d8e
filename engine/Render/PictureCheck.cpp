/*
 * Judges from the raw bytes alone whether a picture is a PNG or JPEG with a sound structure, and
 * how large it is. CheckPicture picks the format by the leading bytes and hands over to one of two
 * walkers, which step from chunk to chunk or segment to segment and compare each length with the
 * bytes left before stepping over it. Nothing is decompressed. The walkers write the size into the
 * caller's facts and return a message, empty for success; the side limit is applied last, for both
 * formats.
 */
#include "engine/Render/PictureCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/core.h>

namespace Engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened to an unsigned 32-bit value first, because a plain byte promotes to int and
// 0x89 << 24 would not fit in one. The caller makes sure that four bytes can be read.
std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The CRC-32 that PNG uses, with one table lookup per byte. The table is built on the first call,
// and C++ lets only one thread do that while others wait, which keeps the check usable from any
// thread.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    // The register starts as all ones and is inverted at the end, as PNG requires; an empty input
    // gives 0.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

using Size = PictureFacts;

// PNG allows only certain pairs: depth 16 is fine for greyscale (0) but not for a palette (3), and
// the other types take 8 or 16 only.
bool ValidPngDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Walks the chunks: IHDR first and well formed, every checksum right, image data present, an
// end chunk. Returns the error, or empty with `size` set.
std::string CheckPng(std::string_view bytes, Size& size) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t at = kPngSignature.size();
    bool sawHeader = false;
    bool sawData = false;
    // Twelve bytes are the smallest chunk: length, type and checksum of four bytes each around an
    // empty body. With fewer left and no end chunk seen, the data counts as cut short.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = ReadBigEndian32(data + at);
        // The loop condition keeps the subtraction from wrapping, where adding to a large length
        // could. With 40 bytes and a chunk at 8, 20 remain for the body, so a length of 20 passes
        // and 21 fails.
        if (length > 0x7fffffffu || length > bytes.size() - at - 12) {
            return "a PNG chunk runs past the end of the data";
        }
        const std::uint8_t* type = data + at + 4;
        // Only letters get past this loop, so the name is printable when it goes into the checksum
        // message.
        for (int i = 0; i < 4; ++i) {
            const char c = static_cast<char>(type[i]);
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                return "a PNG chunk has an invalid type";
            }
        }
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        const std::uint32_t stored = ReadBigEndian32(data + at + 8 + length);
        // The stored checksum covers the type and the body but not the length field, hence the
        // four extra bytes.
        if (Crc32(type, length + 4) != stored) {
            return fmt::format("the PNG chunk {} has a wrong checksum", name);
        }
        const std::uint8_t* body = data + at + 8;
        if (!sawHeader) {
            if (name != "IHDR" || length != 13) {
                return "a PNG must start with its header chunk";
            }
            size.width = static_cast<int>(ReadBigEndian32(body));
            size.height = static_cast<int>(ReadBigEndian32(body + 4));
            const int depth = body[8];
            const int colourType = body[9];
            // The raw values are compared because a number above 0x7fffffff no longer fits the int
            // in `size`.
            if (ReadBigEndian32(body) == 0 || ReadBigEndian32(body + 4) == 0 ||
                ReadBigEndian32(body) > 0x7fffffffu || ReadBigEndian32(body + 4) > 0x7fffffffu) {
                return "the PNG has an invalid size";
            }
            if (!ValidPngDepth(colourType, depth)) {
                return fmt::format("the PNG has an invalid colour type {} with bit depth {}",
                                   colourType, depth);
            }
            if (body[10] != 0 || body[11] != 0 || body[12] > 1) {
                return "the PNG has an unknown compression, filter or interlace method";
            }
            sawHeader = true;
        } else if (name == "IDAT") {
            sawData = true;
        } else if (name == "IEND") {
            return sawData ? std::string() : std::string("the PNG has no image data");
        }
        // A header chunk at 8 with its 13 body bytes leads to the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return "the PNG data is cut short";
}

// Finds the frame header of a JPEG for its size; returns the error, or empty with `size` set.
std::string CheckJpeg(std::string_view bytes, Size& size) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (data[at] != 0xff) {
            return "the JPEG markers are damaged";
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xff) {
            ++at;  // fill byte
            continue;
        }
        // These markers stand alone with no length field, so reading one here would take the next
        // marker's bytes for a length.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) {
            break;  // end of picture or start of scan before any frame header
        }
        // The length counts its own two bytes but not the marker, so less than 2 is impossible and
        // the next marker is at + 2 + length.
        const std::size_t length = (std::size_t{data[at + 2]} << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) {
            return "a JPEG segment runs past the end of the data";
        }
        // The start-of-frame markers; 0xc4, 0xc8 and 0xcc lie in the same range but carry no frame
        // header.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Length (2), precision (1), height (2) and width (2) make 7 bytes, the last of them
            // at + 8.
            if (length < 7) {
                return "the JPEG frame header is too short";
            }
            // Height comes before width in a JPEG; the bytes 0x01 0xe0 give 480.
            size.height = (data[at + 5] << 8) | data[at + 6];
            size.width = (data[at + 7] << 8) | data[at + 8];
            if (size.width == 0 || size.height == 0) {
                return "the JPEG has an invalid size";
            }
            return {};
        }
        at += 2 + length;
    }
    return "the JPEG has no frame header";
}

}  // namespace

// Facts are reset first, but a failed check can leave a type and size in them, so only an empty
// result says that they hold.
std::string CheckPicture(std::string_view bytes, int maxSide, PictureFacts& facts) {
    facts = {};
    std::string problem;
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(),
                   reinterpret_cast<const std::uint8_t*>(bytes.data()))) {
        facts.type = "PNG";
        problem = CheckPng(bytes, facts);
    } else if (bytes.size() >= 3 && static_cast<std::uint8_t>(bytes[0]) == 0xff &&
               static_cast<std::uint8_t>(bytes[1]) == 0xd8 &&
               static_cast<std::uint8_t>(bytes[2]) == 0xff) {
        facts.type = "JPG";
        problem = CheckJpeg(bytes, facts);
    } else {
        problem = "the data is neither a PNG nor a JPEG picture";
    }
    // A side of exactly `maxSide` passes. An earlier problem is kept, since the size may be unset
    // then.
    if (problem.empty() && (facts.width > maxSide || facts.height > maxSide)) {
        problem = fmt::format("the picture is {}x{} pixels, more than {} on a side", facts.width,
                              facts.height, maxSide);
    }
    return problem;
}

}  // namespace Engine
