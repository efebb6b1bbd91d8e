#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The outside world as the game sees it: downloading pictures and opening addresses.
class Web {
public:
    // Downloads a PNG or JPEG picture from an http(s) or file address on a worker thread and
    // decodes it; `done` runs on the main thread in a later frame with the picture or the error
    // (which is also logged as a warning). Main thread. A download still running when the world
    // goes is abandoned: `done` is not called.
    static void DownloadPicture(std::string address, std::function<void(PictureResult)> done,
                                PictureLimits limits = {});

    // Checks the bytes' signature and structure (PNG chunk checksums, JPEG markers), the size
    // against `limits.maxSide`, then decodes. Any thread.
    static PictureResult DecodePicture(std::string_view bytes, const PictureLimits& limits = {});

    // Opens an http, https or store-app address ("market://details?id=...") with the desktop's
    // opener: started with posix_spawnp and an argument vector, never through a shell. Other
    // schemes are refused and logged as errors. Returns whether the address was accepted.
    // Accepted addresses are logged and recorded in openedUrls(); they are launched only when a
    // launcher is set (the windowed app sets "xdg-open"; tests and headless runs record only).
    static bool OpenURL(std::string_view address);
    static bool IsOpenableAddress(std::string_view address);
    // The program OpenURL starts with the address as its one argument; empty: record only.
    static void SetUrlLauncher(std::string program);
    static std::vector<std::string> openedUrls();
    static void ClearOpenedUrls();
};

}  // namespace Engine
