/*
 * Holds a picture's CPU pixels and the version number that tells a renderer when its device copy
 * is out of date. SetPixels checks and takes new pixels, ReleasePixels drops them, and the
 * destructor returns the device copy to the back end recorded as its owner.
 */
#include "engine/Render/Texture.h"

#include <stdexcept>

#include "engine/Render/RenderBackend.h"

namespace Engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) {
    SetPixels(width, height, std::move(rgba));
}

Texture::~Texture() {
    if (gpu.owner) {
        static_cast<RenderBackend*>(gpu.owner)->Release(gpu);
    }
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    texture->renderTarget_ = true;
    return texture;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> pixels,
                        TextureFormat format) {
    // The signs are tested first, before the casts to an unsigned type. Throwing here leaves the
    // old picture untouched. A 2x2 RGBA8 picture needs 16 bytes, an Alpha8 one 4.
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(BytesPerPixel(format))) {
        throw std::invalid_argument(format == TextureFormat::Alpha8
                                        ? "texture pixels must be width * height bytes"
                                        : "texture pixels must be width * height * 4 bytes");
    }
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    released_ = false;
    ++version_;
}

void Texture::ReleasePixels() {
    if (readable_ || released_ || renderTarget_) {
        return;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    released_ = true;
}

}  // namespace Engine
