#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Content {

// What a model file from the player's items folder may be before a model reader sees it.
struct FolderItemLimits {
    static constexpr std::size_t kMaxFiles = 32;                // read per folder, by name
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // 16 MiB
    static constexpr std::size_t kMaxVertices = 250'000;
    static constexpr std::size_t kMaxTriangles = 500'000;
    static constexpr std::size_t kMaxSurfaces = 16;  // sub-meshes (materials)
};

// Whether the bytes of a model file named `fileName` may be read: its size, and every file it
// names (glTF buffers and images, OBJ material libraries) a plain name beside it or embedded
// data. Returns why not, or nothing. Pure and total over any bytes (the fuzz target's entry).
std::optional<std::string> CheckItemFileBytes(std::string_view fileName, std::string_view bytes);

}  // namespace Content
