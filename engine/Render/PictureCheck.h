#pragma once

#include <string>
#include <string_view>

namespace Engine {

// What the check found out about a picture's bytes.
struct PictureFacts {
    const char* type = "";  // "PNG" or "JPG"
    int width = 0;
    int height = 0;
};

// The check downloaded bytes pass before any decoder sees them: the format's signature and
// structure (PNG: the header chunk first and well formed, every chunk checksum right, image data,
// an end chunk; JPEG: intact markers up to the frame header), and the size, at most `maxSide`
// pixels on either side. Returns the problem, empty when the bytes may be decoded. Pure; any
// thread.
std::string CheckPicture(std::string_view bytes, int maxSide, PictureFacts& facts);

}  // namespace Engine
