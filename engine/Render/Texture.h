#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Clamp, Repeat };
// Rgba8: four bytes a pixel. Alpha8: one byte a pixel of coverage, sampled as white with that
// alpha (1, 1, 1, a): a mask such as the glyph atlas, at a quarter of the memory.
enum class TextureFormat { Rgba8, Alpha8 };

// A picture in CPU memory (RGBA8 unless made otherwise) that the renderer uploads on first use
// and again whenever its version changes. Rows run bottom to top (row 0 is the bottom row, as GL
// expects). Render targets (renderTarget) are drawn into by the renderer and have no CPU pixels.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // Frees the renderer's copy, if one was made.
    ~Texture();
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    // A render target the renderer draws a camera into.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool renderTarget() const { return renderTarget_; }
    TextureFormat format() const { return format_; }
    static int BytesPerPixel(TextureFormat format) {
        return format == TextureFormat::Alpha8 ? 1 : 4;
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces the pixels (and possibly the size and format); bumps the version. Throws
    // std::invalid_argument unless there are width * height pixels of the format.
    void SetPixels(int width, int height, std::vector<std::uint8_t> pixels,
                   TextureFormat format = TextureFormat::Rgba8);
    std::uint64_t version() const { return version_; }

    // A texture that nothing but the renderer reads (a baked pattern, a sprite) is made
    // non-readable: once the back end of a renderer that frees CPU copies
    // (Renderer::freeCpuCopies) holds its current pixels, they are freed here and it draws from
    // the device copy (width, height and version stay). SetPixels gives it pixels of its own
    // again.
    void SetReadable(bool readable) { readable_ = readable; }
    bool readable() const { return readable_; }
    bool pixelsReleased() const { return released_; }
    // Frees the pixels of a non-readable texture; the renderer calls it after the upload.
    void ReleasePixels();

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    std::string name;

    // Renderer-owned upload state; opaque to everyone else. Copying a texture copies none of it.
    // A texture a renderer has used frees its device copy when destroyed: on the main thread.
    struct GpuState {
        GpuState() = default;
        GpuState(const GpuState&) {}
        // Keeps its own objects but uploads again (the pixels are new).
        GpuState& operator=(const GpuState&) {
            uploadedVersion = 0;
            return *this;
        }

        std::uint32_t handle = 0;
        std::uint32_t framebuffer = 0;
        std::uint32_t depth = 0;
        std::uint64_t uploadedVersion = 0;
        void* owner = nullptr;
    };
    mutable GpuState gpu;

private:
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    TextureFormat format_ = TextureFormat::Rgba8;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    bool readable_ = true;
    bool released_ = false;
};

}  // namespace Engine
