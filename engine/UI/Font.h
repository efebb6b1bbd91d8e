#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Texture;
}

namespace Engine::UI {

// A font that cannot be found or opened.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A glyph as rasterised into its face's atlas. Pixels throughout.
struct Glyph {
    // The bitmap's place in the atlas (x, y of its bottom-left pixel; atlas rows run bottom-up).
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    // The bitmap's left edge from the pen, and its top edge above the baseline.
    int bearingX = 0, bearingY = 0;
    float advance = 0.0f;
};

class Font;

// One font at one pixel size: its metrics and an atlas of the glyphs used so far (white, with
// coverage in alpha), filled on first use of each code point. A code point the font lacks is
// taken from a fallback font that fontconfig finds for it, else drawn as the font's
// missing-glyph box. Main thread only.
class FontFace {
public:
    FontFace(Font& font, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return pixelSize_; }
    // Above the baseline (positive) and below it (negative).
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // Baseline to baseline.
    int lineHeight() const { return lineHeight_; }

    // Horizontal advance without rasterising the glyph.
    float Advance(char32_t codePoint);
    float Kerning(char32_t left, char32_t right);
    // The glyph, rasterised into the atlas on first use.
    const Glyph& GetGlyph(char32_t codePoint);

    // The atlas texture with every glyph handed out so far.
    const std::shared_ptr<Texture>& atlas();
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    // Bumped when the atlas grew: texture coordinates computed before are stale.
    std::uint64_t generation() const { return generation_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Handle;
    Glyph Rasterise(char32_t codePoint);
    bool Reserve(int width, int height, int* x, int* y);

    Font& font_;
    int pixelSize_;
    std::unique_ptr<Handle> handle_;
    int ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, float> advances_;
    std::vector<std::uint8_t> pixels_;
    int atlasWidth_ = 256, atlasHeight_ = 256;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool pixelsDirty_ = true;
    std::uint64_t generation_ = 1;
    std::shared_ptr<Texture> texture_;
};

// A font file, with one FontFace per pixel size used. Loaded through fontconfig by family and
// style, cached for the process. Main thread only.
class Font {
public:
    // The installed font of `family` closest to `style` ("Regular", "Medium", "Bold"...).
    // Throws FontError when no installed font has the family, naming the package to install.
    static std::shared_ptr<Font> Load(std::string_view family, std::string_view style = "Regular");
    // A font file by path; throws FontError when it cannot be opened.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& path);
    // The game's face: Quicksand Bold.
    static std::shared_ptr<Font> Default();

    explicit Font(std::filesystem::path path, std::string family = {}, std::string style = {});
    ~Font();

    const std::filesystem::path& path() const { return path_; }
    const std::string& family() const { return family_; }
    const std::string& style() const { return style_; }

    // The face at `pixelSize` (clamped to 1..512), opened on first use.
    FontFace& Face(int pixelSize);

    // An installed font that has `codePoint`, or nullptr.
    static Font* FallbackFor(char32_t codePoint);

private:
    std::filesystem::path path_;
    std::string family_;
    std::string style_;
    std::map<int, std::unique_ptr<FontFace>> faces_;
};

}  // namespace Engine::UI
