/*
 * Returns a picture's pixels from a disk file when that file passes two checks, and otherwise
 * bakes and stores them. LoadOrBake reads the file for the key, which must have the right header
 * and exact length, then compares a few sampled pixels with the live pixel function. A failure at
 * either step leads to the same bake and rewrite. The counters and the warning flag are plain
 * globals shared by all folders and keys.
 */
#include "content/items/PatternCache.h"

#include <array>
#include <fstream>
#include <system_error>

#include <fmt/core.h>

#include "engine/Core/Log.h"

namespace Content {
namespace {

// Read refuses a file with another tag, so a change to the layout written below needs a new tag to
// make old files bake again.
constexpr std::array<char, 4> kMagic{'S', 'B', 'P', '1'};
long gHits = 0;
long gBakes = 0;
bool gWarned = false;

// The key is zero-padded to 16 hex digits, so 0x2a gives 000000000000002a.rgba.
std::filesystem::path FileOf(const std::filesystem::path& folder, std::uint64_t key) {
    return folder / fmt::format("{:016x}.rgba", key);
}

// Bytes 11 22 33 44 (hex) give 0x44332211, whatever the machine's byte order.
std::uint32_t PixelAt(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const std::uint8_t* at = rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The corners, the middle and points spread between them.
bool SamplesMatch(const std::vector<std::uint8_t>& rgba, int size,
                  const PatternCache::PixelFn& pixel) {
    for (int i = 0; i < 16; ++i) {
        // `size` must be above zero. With size 256, i = 1 gives x = 7950 % 256 = 14 and y = 104746
        // % 256 = 42.
        const int x = (i * 7919 + (i * i) * 31) % size;
        const int y = (i * 104729 + 17 * i) % size;
        if (PixelAt(rgba, size, x, y) != pixel(x, y)) {
            return false;
        }
    }
    return PixelAt(rgba, size, size - 1, size - 1) == pixel(size - 1, size - 1) &&
           PixelAt(rgba, size, size / 2, size / 2) == pixel(size / 2, size / 2);
}

std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file, int size) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::array<char, 4> magic{};
    std::int32_t width = 0;
    std::int32_t height = 0;
    in.read(magic.data(), magic.size());
    in.read(reinterpret_cast<char*>(&width), sizeof width);
    in.read(reinterpret_cast<char*>(&height), sizeof height);
    // A failed read makes the later ones do nothing, so one test covers all three.
    if (!in || magic != kMagic || width != size || height != size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
    // The length must match exactly: a short file fails the count, a longer one the peek.
    if (in.gcount() != static_cast<std::streamsize>(rgba.size()) || in.peek() != EOF) {
        return std::nullopt;
    }
    return rgba;
}

void Write(const std::filesystem::path& folder, const std::filesystem::path& file, int size,
           const std::vector<std::uint8_t>& rgba) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path temporary = file;
    // Written under another name and renamed only when complete, so a partly written picture never
    // takes the final name.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::int32_t side = size;
        out.write(kMagic.data(), kMagic.size());
        out.write(reinterpret_cast<const char*>(&side), sizeof side);
        out.write(reinterpret_cast<const char*>(&side), sizeof side);
        out.write(reinterpret_cast<const char*>(rgba.data()),
                  static_cast<std::streamsize>(rgba.size()));
        // Also catches a failed open or an earlier failed write, as the stream keeps its error
        // state.
        if (!out.flush()) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        std::filesystem::rename(temporary, file, error);
    }
    if (error) {
        std::filesystem::remove(temporary, error);
        if (!gWarned) {
            gWarned = true;  // the game goes on baking; once is enough to say so
            Engine::Log::Warning("Pattern cache: cannot write '{}'; patterns are baked each run",
                                 file.string());
        }
    }
}

}  // namespace

std::vector<std::uint8_t> PatternCache::LoadOrBake(
    const std::filesystem::path& folder, std::uint64_t key, int size, const PixelFn& pixel,
    const std::function<std::vector<std::uint8_t>()>& bake) {
    const std::filesystem::path file = FileOf(folder, key);
    // A hit costs 18 calls of `pixel` instead of a whole bake.
    if (auto cached = Read(file, size); cached && SamplesMatch(*cached, size, pixel)) {
        ++gHits;
        return std::move(*cached);
    }
    ++gBakes;
    std::vector<std::uint8_t> rgba = bake();
    // A failed write doesn't affect the result; the baked pixels are returned anyway.
    Write(folder, file, size, rgba);
    return rgba;
}

long PatternCache::hits() {
    return gHits;
}

long PatternCache::bakes() {
    return gBakes;
}

}  // namespace Content
