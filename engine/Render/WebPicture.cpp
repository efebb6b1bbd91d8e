// WebPicture: downloaded pictures are untrusted input. The bytes are checked first (the
// format's signature and structure, the picture's size), and only then decoded by SDL2_image
// through TextureFile.
#include "engine/Render/WebPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include <SDL_image.h>
#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Core/World.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Platform/WebWorker.h"
#include "engine/Render/Texture.h"
#include "engine/Render/TextureFile.h"

namespace Engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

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
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

struct Size {
    int width = 0;
    int height = 0;
};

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
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = ReadBigEndian32(data + at);
        if (length > 0x7fffffffu || length > bytes.size() - at - 12) {
            return "a PNG chunk runs past the end of the data";
        }
        const std::uint8_t* type = data + at + 4;
        for (int i = 0; i < 4; ++i) {
            const char c = static_cast<char>(type[i]);
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                return "a PNG chunk has an invalid type";
            }
        }
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        const std::uint32_t stored = ReadBigEndian32(data + at + 8 + length);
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
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) {
            break;  // end of picture or start of scan before any frame header
        }
        const std::size_t length = (std::size_t{data[at + 2]} << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) {
            return "a JPEG segment runs past the end of the data";
        }
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7) {
                return "the JPEG frame header is too short";
            }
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

void InitImageOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// The current world's download threads: a few, so one slow server does not hold up the rest.
class PictureDownloads final : public WorldSystem {
public:
    PictureDownloads() : poster_(MainThreadQueue::Current()) {
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            workers_[i] = std::make_unique<WebWorker>("Web download " + std::to_string(i + 1));
        }
    }

    static PictureDownloads& Get() {
        World& world = World::Current();
        if (auto* downloads = world.GetSystem<PictureDownloads>()) {
            return *downloads;
        }
        return *world.AddSystem(std::make_unique<PictureDownloads>());
    }

    void Start(std::string address, std::function<void(PictureResult)> done,
               const PictureLimits& limits) {
        WebWorker& worker = *workers_[next_++ % workers_.size()];
        worker.Post([&worker, poster = poster_, address = std::move(address),
                     done = std::move(done), limits]() mutable {
            PictureResult result = Fetch(address, limits, worker);
            if (worker.stopping()) {
                return;  // the world is going: nobody is left to tell
            }
            poster.Post([result = std::move(result), done = std::move(done)]() mutable {
                if (done) {
                    done(std::move(result));
                }
            });
        });
    }

private:
    static PictureResult Fetch(const std::string& address, const PictureLimits& limits,
                               WebWorker& worker) {
        PictureResult result;
        if (WebRequest::Classify(address) == WebRequest::Kind::Unsupported) {
            result.error = "only http, https and file addresses can be downloaded";
        } else {
            WebLimits web;
            web.timeout = limits.timeout;
            web.connectTimeout = std::min(limits.timeout, web.connectTimeout);
            web.maxBytes = limits.maxBytes;
            web.maxRedirects = limits.maxRedirects;
            WebResponse response = WebRequest::Get(address, web, &worker.stopFlag());
            if (!response.ok) {
                result.error = response.error;
            } else {
                result = WebPicture::Decode(response.body, limits);
            }
        }
        result.address = address;
        if (!result.ok() && !worker.stopping()) {
            Log::Warning("Picture download of {} failed: {}", address, result.error);
        }
        return result;
    }

    MainThreadQueue::Poster poster_;
    std::array<std::unique_ptr<WebWorker>, 3> workers_;
    std::size_t next_ = 0;
};

}  // namespace

PictureResult WebPicture::Decode(std::string_view bytes, const PictureLimits& limits) {
    PictureResult result;
    Size size;
    const char* type = nullptr;
    std::string problem;
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(),
                   reinterpret_cast<const std::uint8_t*>(bytes.data()))) {
        type = "PNG";
        problem = CheckPng(bytes, size);
    } else if (bytes.size() >= 3 && static_cast<std::uint8_t>(bytes[0]) == 0xff &&
               static_cast<std::uint8_t>(bytes[1]) == 0xd8 &&
               static_cast<std::uint8_t>(bytes[2]) == 0xff) {
        type = "JPG";
        problem = CheckJpeg(bytes, size);
    } else {
        problem = "the data is neither a PNG nor a JPEG picture";
    }
    if (problem.empty() && (size.width > limits.maxSide || size.height > limits.maxSide)) {
        problem = fmt::format("the picture is {}x{} pixels, more than {} on a side", size.width,
                              size.height, limits.maxSide);
    }
    if (!problem.empty()) {
        result.error = problem;
        return result;
    }

    InitImageOnce();
    std::string error;
    result.picture = TextureFile::Decode(bytes.data(), bytes.size(), error);
    if (!result.picture) {
        result.error = fmt::format("the {} picture: {}", type, error);
    }
    return result;
}

void WebPicture::Download(std::string address, std::function<void(PictureResult)> done,
                          PictureLimits limits) {
    PictureDownloads::Get().Start(std::move(address), std::move(done), limits);
}

}  // namespace Engine
