/*
 * Moves pictures between encoded files or bytes and textures. Load and Decode differ in where
 * SDL_image reads from and share FromSurface, which checks the size, converts to RGBA8 and flips
 * the rows. WritePng does the reverse flip, encodes in memory and then writes the file. Failures
 * come back as a null or false result with the reason in `error`.
 */
#include "engine/Render/TextureFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/core.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine {
namespace {

// Converts a decoded surface to a bottom-to-top RGBA8 texture.
std::shared_ptr<Texture> FromSurface(SDL_Surface* decoded, std::string& error) {
    // Takes ownership of `decoded`, which is freed on each path below. Null is accepted, so
    // callers can pass a decoder's result straight in.
    if (!decoded) {
        error = IMG_GetError();
        return nullptr;
    }
    // Tested before the conversion and the pixel buffer, which bounds both: at 8192 a side the
    // buffer is 8192 * 8192 * 4 = 268435456 bytes.
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > TextureFile::kMaxSide ||
        decoded->h > TextureFile::kMaxSide) {
        error = fmt::format("the picture is {}x{} pixels (at most {} a side)", decoded->w,
                            decoded->h, TextureFile::kMaxSide);
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // ABGR8888 is R, G, B, A in memory order on little- and big-endian machines alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    // Bytes of real pixels in a row. The surface's pitch may be larger because of padding, so rows
    // are copied one at a time, stepping the source by pitch and the target by `row`. With a
    // height of 3, source row 0 lands in row 2.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < height; ++y) {
        // Pictures are stored top row first; textures keep the bottom row first.
        std::memcpy(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Texture> TextureFile::Load(const std::filesystem::path& file, std::string& error) {
    std::string reason;
    auto texture = FromSurface(IMG_Load(file.c_str()), reason);
    if (!texture) {
        error = fmt::format("cannot read the picture {}: {}", file.string(), reason);
        return nullptr;
    }
    texture->name = file.stem().string();
    return texture;
}

std::shared_ptr<Texture> TextureFile::Decode(const void* data, std::size_t size,
                                             std::string& error) {
    // SDL takes the length as an int, so a larger size must be refused before the cast below.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        error = "cannot decode the picture: no data";
        return nullptr;
    }
    // The stream reads the caller's bytes in place, without a copy; they need to last only until
    // this function returns.
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    std::string reason;
    // The 1 makes SDL_image close the stream, whether or not decoding succeeds.
    auto texture = FromSurface(IMG_Load_RW(stream, 1), reason);
    if (!texture) {
        error = fmt::format("cannot decode the picture: {}", reason);
    }
    return texture;
}

bool TextureFile::WritePng(const std::filesystem::path& file, int width, int height,
                           const std::vector<std::uint8_t>& rgba, std::string& error) {
    // A negative width is raised to 0 before the cast, which would otherwise turn it into a huge
    // number; the next test then rejects it.
    const std::size_t row = static_cast<std::size_t>(std::max(width, 0)) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
        error = fmt::format("cannot write {}: {}x{} pixels do not match {} bytes", file.string(),
                            width, height, rgba.size());
        return false;
    }
    // PNG stores the top row first.
    std::vector<std::uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    // The PNG is built in memory before the file is opened, so a failed encoding does not truncate
    // an existing file. The encoder may deliver its output in several pieces, hence the appending.
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(),
                               static_cast<int>(row)) == 0) {
        error = fmt::format("cannot encode {}", file.string());
        return false;
    }
    // Every step checked: a full disk (or /dev/full) fails at the write or the close.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = fmt::format("cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    const bool written =
        std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    // Saved at once, because fclose may overwrite errno.
    const int writeError = errno;
    // fclose stands first in the condition so that it runs even after a failed write; the other
    // order would skip it and leak the file. The message uses the write's errno if the write
    // failed, otherwise that of the close.
    if (std::fclose(out) != 0 || !written) {
        error = fmt::format("cannot write {}: {}", file.string(),
                            std::strerror(written ? errno : writeError));
        return false;
    }
    return true;
}

}  // namespace Engine
