#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Render/Texture.h"

namespace Engine {

// Reading pictures into textures (PNG, JPEG and the other formats of the system's decoders) and
// writing PNG files. Decoded pictures may come from the network: sizes are limited and every
// failure is an error text, never a crash.
class TextureFile {
public:
    // Largest width or height accepted, in pixels.
    static constexpr int kMaxSide = 8192;

    // Loads a picture file; null with `error` set (file, reason) when it cannot.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string& error);
    // Decodes a picture held in memory.
    static std::shared_ptr<Texture> Decode(const void* data, std::size_t size, std::string& error);

    // Writes RGBA8 pixels, rows bottom to top (as textures and screen reads hold them), as PNG.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace Engine
