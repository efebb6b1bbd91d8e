#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace Content {

// Baked pattern pictures kept on the disk between runs, so a returning player's start does not
// bake them again. One file per picture in `folder`, named by `key` (a hash of everything the
// bake reads); a file is used only when its size matches and the pixels at a few fixed places
// equal what the bake makes there now, so a file of an older bake, or a damaged one, is baked
// again and replaced. Writes are plain (no flush to the disk): a lost file is only baked again.
// Main thread only.
class PatternCache {
public:
    // A square RGBA8 picture of `size` pixels a side, rows bottom to top; `pixel(x, y)` gives one
    // pixel's bytes, red in the lowest.
    using PixelFn = std::function<std::uint32_t(int x, int y)>;

    // The picture from the cache, or baked with `bake` (all pixels) and stored.
    static std::vector<std::uint8_t> LoadOrBake(
        const std::filesystem::path& folder, std::uint64_t key, int size, const PixelFn& pixel,
        const std::function<std::vector<std::uint8_t>()>& bake);

    // Pictures read from the cache and baked, since the start of the process (tests count them).
    static long hits();
    static long bakes();
};

}  // namespace Content
