#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture;

// Bounds of one picture download.
struct PictureLimits {
    std::chrono::milliseconds timeout{10000};
    std::size_t maxBytes = 8 * 1024 * 1024;
    int maxRedirects = 3;
    int maxSide = 4096;  // pixels, either side
};

// The outcome of a picture download: a picture, or the reason there is none.
struct PictureResult {
    std::string address;
    std::shared_ptr<Texture> picture;  // RGBA8, rows bottom to top
    std::string error;
    bool ok() const { return picture != nullptr; }
};

// Pictures from the web, made into textures: the platform's web requests fetch the bytes, the
// texture decoder turns them into a picture.
class WebPicture {
public:
    // Downloads a PNG or JPEG picture from an http(s) or file address on a worker thread and
    // decodes it; `done` runs on the main thread in a later frame with the picture or the error
    // (which is also logged as a warning). Main thread. A download still running when the world
    // goes is abandoned: `done` is not called.
    static void Download(std::string address, std::function<void(PictureResult)> done,
                         PictureLimits limits = {});

    // Checks the bytes' signature and structure (PNG chunk checksums, JPEG markers), the size
    // against `limits.maxSide`, then decodes. Any thread.
    static PictureResult Decode(std::string_view bytes, const PictureLimits& limits = {});
};

}  // namespace Engine
