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

struct hb_font_t;
struct FT_FaceRec_;

namespace Engine {
class Texture;
}

namespace Engine::UI {

// A font that cannot be found or opened.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A glyph as rasterised into the glyph atlas. Pixels throughout.
struct Glyph {
    // The bitmap's place in the atlas (x, y of its bottom-left pixel; atlas rows run bottom-up).
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    // The bitmap's left edge from the pen, and its top edge above the baseline.
    int bearingX = 0, bearingY = 0;
    float advance = 0.0f;
};

// The one texture every face rasterises its glyphs into (one byte of coverage a pixel, an
// Alpha8 texture: white with that alpha), so a text mixing fonts is still one batch. It grows
// upwards as glyphs arrive; when it cannot grow further it starts afresh, and every face forgets
// its glyphs. Main thread only.
class GlyphAtlas {
public:
    static GlyphAtlas& Shared();

    int width() const { return width_; }
    int height() const { return height_; }
    // Bumped when texture coordinates computed before are stale (grown or started afresh).
    std::uint64_t generation() const { return generation_; }
    // Bumped when it started afresh: glyphs placed before are gone.
    std::uint64_t epoch() const { return epoch_; }
    // A free place for a width x height bitmap; false when the bitmap cannot fit even in an
    // emptied atlas.
    bool Place(int width, int height, int* x, int* y);
    // Copies an 8-bit coverage bitmap (rows top-down, `pitch` bytes apart) to (x, y).
    void Write(int x, int y, int width, int height, const std::uint8_t* rows, int pitch);
    // The texture, with every glyph written so far uploaded.
    const std::shared_ptr<Texture>& texture();
    // The memory its pixels take here (the atlas's own and the texture's copy; the device copy,
    // once drawn, is as large as the texture's).
    std::size_t bytes() const;

private:
    GlyphAtlas();
    void Clear();

    std::vector<std::uint8_t> pixels_;
    int width_, height_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool dirty_ = true;
    std::uint64_t generation_ = 1;
    std::uint64_t epoch_ = 1;
    std::shared_ptr<Texture> texture_;
};

class Font;

// One font at one pixel size: its metrics, its shaper and its glyphs, rasterised by glyph index
// into the shared atlas on first use. Main thread only.
class FontFace {
public:
    FontFace(Font& font, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    Font& font() const { return font_; }
    int pixelSize() const { return pixelSize_; }
    // Above the baseline (positive) and below it (negative).
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // Baseline to baseline.
    int lineHeight() const { return lineHeight_; }

    // This font's glyph for `codePoint`; 0 (the missing-glyph box) when it has none.
    std::uint32_t GlyphIndex(char32_t codePoint) const;
    bool Has(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    // Horizontal advance of this font's glyph for `codePoint`, without rasterising it.
    float Advance(char32_t codePoint) const;
    // A glyph by index, rasterised into the atlas on first use.
    const Glyph& GlyphAt(std::uint32_t glyphIndex);
    // This font's glyph for `codePoint` (the missing-glyph box when it has none).
    const Glyph& GetGlyph(char32_t codePoint) { return GlyphAt(GlyphIndex(codePoint)); }
    // The shaping font (HarfBuzz over this face's FreeType face).
    hb_font_t* shaper() const { return shaper_; }

    // The shared atlas texture with every glyph handed out so far.
    const std::shared_ptr<Texture>& atlas();
    int atlasWidth() const;
    int atlasHeight() const;
    // Bumped when the atlas grew or started afresh: texture coordinates computed before are stale.
    std::uint64_t generation() const;
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    Glyph Rasterise(std::uint32_t glyphIndex);

    Font& font_;
    int pixelSize_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    int ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::uint64_t atlasEpoch_ = 0;
};

// A font file, with one FontFace per pixel size used, cached for the process. The game's own
// fonts are built into <assets>/fonts, cut to the characters its texts use; a character a font
// lacks is taken from the first of the game's fonts for other scripts that has it (for Chinese
// characters in the order the language prefers), and only then from the system's fonts. Main
// thread only.
class Font {
public:
    // The game's font of `family` and `style` ("Regular", "Medium", "Bold"...) when it is built
    // in, else the installed font of `family` closest to `style`. Throws FontError when neither
    // exists, naming the package to install.
    static std::shared_ptr<Font> Load(std::string_view family, std::string_view style = "Regular");
    // A font file by path (`index`: the font's number in a collection); throws FontError when it
    // cannot be opened.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& path, int index = 0);
    // The game's face: Quicksand Bold.
    static std::shared_ptr<Font> Default();

    Font(std::filesystem::path path, std::string family = {}, std::string style = {},
         int index = 0);
    ~Font();

    const std::filesystem::path& path() const { return path_; }
    int index() const { return index_; }
    const std::string& family() const { return family_; }
    const std::string& style() const { return style_; }
    // Whether the file has a glyph for `codePoint`.
    bool Has(char32_t codePoint);

    // The face at `pixelSize` (clamped to 1..512), opened on first use.
    FontFace& Face(int pixelSize);

    // The game's fonts for other scripts, in the order they are tried. Fonts that are not built
    // in are left out (and named once in the log).
    static const std::vector<Font*>& Fallbacks();
    // The font to draw `codePoint` in when a font lacks it: the first fallback that has it, else
    // an installed font that has it (while system fonts are on), else nullptr.
    static Font* FallbackFor(char32_t codePoint);
    // Whether the system's fonts are the last fallback (on by default).
    static void UseSystemFonts(bool on);

    // The language of the game's texts (a code such as "ja"): it orders the Chinese-character
    // fallbacks (Japanese, Korean or Chinese forms) and tags the text for shaping.
    static void SetLanguage(std::string_view code);
    static const std::string& language();
    // Bumped when the language changes: texts shaped before are stale.
    static std::uint64_t languageGeneration();

private:
    std::filesystem::path path_;
    int index_ = 0;
    std::string family_;
    std::string style_;
    std::map<int, std::unique_ptr<FontFace>> faces_;
};

}  // namespace Engine::UI
