/*
 * Finds fonts through fontconfig, opens them with SDL_ttf and packs their glyphs into one growing
 * texture per font and pixel size. Load and FromFile make a Font, Face opens it at a size, and
 * GetGlyph goes through Rasterise and Reserve to draw a glyph once and place it in the pixel
 * buffer. The buffer reaches the texture only when atlas() is called, so callers need to fetch
 * their glyphs first and the atlas afterwards. Code points a font lacks are drawn from a font
 * chosen by FallbackFor, but stored in the atlas of the face that was asked.
 */
#include "engine/UI/Font.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/Core/Log.h"
#include "engine/Render/Texture.h"

namespace Engine::UI {
namespace {

// Limits the atlas height only. The width stays at its initial 256, so the height can double four
// times: 512, 1024, 2048, 4096.
constexpr int kMaxAtlasSize = 4096;
// Empty pixels kept around each glyph, so that filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kPadding = 1;

void EnsureTtf() {
    // Runs once on success. If the lambda throws, the static stays uninitialised and the next call
    // tries again.
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            throw FontError(std::string("cannot start the font renderer: ") + TTF_GetError());
        }
        return true;
    }();
    (void)ready;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Debian packages of the families the game asks for by name.
std::string PackageFor(std::string_view family) {
    const std::string key = Lower(family);
    if (key == "quicksand") {
        return "fonts-quicksand";
    }
    if (key == "dejavu sans") {
        return "fonts-dejavu-core";
    }
    return {};
}

struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

PatternPtr Match(FcPattern* pattern) {
    // Fontconfig keeps its configuration and caches for the process; free them at exit (fonts
    // keep only file paths, nothing of fontconfig's).
    static const bool finiAtExit = [] {
        FcInit();
        std::atexit([] { FcFini(); });
        return true;
    }();
    (void)finiAtExit;
    // Both substitutions edit the caller's pattern in place and have to come before FcFontMatch.
    // The match is the closest font available, not necessarily one with the requested family or
    // character, so callers check the result themselves.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(nullptr, pattern, &result));
}

// Returns a copy, because the string belongs to the pattern. An index past the last value gives an
// empty string, which Load uses to end its loop over family names.
std::string PatternString(FcPattern* pattern, const char* object, int index = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) == FcResultMatch && value) {
        return reinterpret_cast<const char*>(value);
    }
    return {};
}

std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

}  // namespace

// Owns the open TTF_Font. If the constructor of FontFace throws, this member is already built and
// is destroyed normally; the null check covers a font that never opened.
struct FontFace::Handle {
    TTF_Font* font = nullptr;
    ~Handle() {
        if (font) {
            TTF_CloseFont(font);
        }
    }
};

FontFace::FontFace(Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), handle_(std::make_unique<Handle>()) {
    EnsureTtf();
    handle_->font = TTF_OpenFont(font.path().c_str(), pixelSize);
    if (!handle_->font) {
        throw FontError("cannot open the font " + font.path().string() + ": " + TTF_GetError());
    }
    TTF_SetFontHinting(handle_->font, TTF_HINTING_LIGHT);
    ascent_ = TTF_FontAscent(handle_->font);
    descent_ = TTF_FontDescent(handle_->font);
    lineHeight_ = TTF_FontLineSkip(handle_->font);
    // The atlas starts as white with zero alpha, 256 * 256 * 4 = 262144 bytes. Rasterise later
    // writes only the alpha byte, and the white beneath keeps filtered glyph edges from darkening.
    pixels_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_ * 4, 0);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    }
    texture_ = std::make_shared<Texture>();
    texture_->name =
        "glyphs " + font.family() + " " + font.style() + " " + std::to_string(pixelSize);
}

// Defined here because the unique_ptr to Handle needs the complete type to delete it.
FontFace::~FontFace() = default;

float FontFace::Advance(char32_t codePoint) {
    if (auto it = advances_.find(codePoint); it != advances_.end()) {
        return it->second;
    }
    TTF_Font* ttf = handle_->font;
    if (!TTF_GlyphIsProvided32(ttf, codePoint)) {
        // The width is taken from the fallback at the same pixel size and cached in this face,
        // matching the font Rasterise will draw from.
        if (Font* fallback = Font::FallbackFor(codePoint)) {
            const float advance = fallback->Face(pixelSize_).Advance(codePoint);
            advances_[codePoint] = advance;
            return advance;
        }
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(ttf, codePoint, &minX, &maxX, &minY, &maxY, &advance);
    advances_[codePoint] = static_cast<float>(advance);
    return static_cast<float>(advance);
}

float FontFace::Kerning(char32_t left, char32_t right) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(handle_->font, left, right));
}

const Glyph& FontFace::GetGlyph(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) {
        return it->second;
    }
    // A glyph without a bitmap is cached too, with width 0, so a full atlas is reported once per
    // code point and not on every use. The returned reference stays valid as the map grows, since
    // unordered_map does not move its elements.
    return glyphs_.emplace(codePoint, Rasterise(codePoint)).first->second;
}

// Packs glyphs in rows, left to right. Three glyphs of 100 by 20 in a new atlas go to (1, 1),
// (102, 1) and (1, 22): the third would need 203 + 100 + 1 = 304 pixels of width, so it opens a
// row above the first.
bool FontFace::Reserve(int width, int height, int* x, int* y) {
    if (width + 2 * kPadding > atlasWidth_) {
        return false;
    }
    if (shelfX_ + width + kPadding > atlasWidth_) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    // Loops because one doubling may not be enough for a tall glyph.
    while (shelfY_ + height + kPadding > atlasHeight_) {
        if (atlasHeight_ >= kMaxAtlasSize) {
            return false;
        }
        // Grow upwards: rows run bottom to top, so the glyphs placed so far keep their pixels.
        atlasHeight_ *= 2;
        const std::size_t oldSize = pixels_.size();
        // As the width is unchanged, each old pixel keeps its offset in the buffer and the new
        // rows are simply appended.
        pixels_.resize(static_cast<std::size_t>(atlasWidth_) * atlasHeight_ * 4, 0);
        for (std::size_t i = oldSize; i < pixels_.size(); i += 4) {
            pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
        }
        // Pixel positions stay correct after growth, but normalised ones do not: row 128 is at 0.5
        // of a height of 256 and at 0.25 of 512.
        ++generation_;
    }
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += width + kPadding;
    // The tallest glyph sets the row's height, so the next row starts clear of all of them.
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

Glyph FontFace::Rasterise(char32_t codePoint) {
    Glyph glyph;
    glyph.advance = Advance(codePoint);
    TTF_Font* ttf = handle_->font;
    int ascent = ascent_;
    // Makes the same choice as Advance, so width and bitmap come from one font. The ascent must
    // switch too, because the rendered surface is laid out by the fallback's own metrics.
    if (!TTF_GlyphIsProvided32(ttf, codePoint)) {
        if (Font* fallback = Font::FallbackFor(codePoint)) {
            FontFace& other = fallback->Face(pixelSize_);
            ttf = other.handle_->font;
            ascent = other.ascent_;
        }
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(ttf, codePoint, &minX, &maxX, &minY, &maxY, &advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(ttf, codePoint, SDL_Color{255, 255, 255, 255});
    if (!surface) {
        return glyph;  // nothing to draw (a space, or a renderer error)
    }
    SDL_Surface* argb = surface;
    // alphaAt reads whole 32-bit pixels with alpha in the top byte, so any other format is
    // converted first.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) {
            return glyph;
        }
    }
    SDL_LockSurface(argb);
    auto alphaAt = [argb](int x, int y) {
        // Rows are stepped by pitch, as a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        std::uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        return static_cast<std::uint8_t>(pixel >> 24);
    };
    // Crop to the ink.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // The bounds start inverted, so a surface without ink, such as a space, fails this test and
    // keeps only its advance. The bounds are inclusive: columns 3 to 9 make a width of 7.
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1;
        const int h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (Reserve(w, h, &ax, &ay)) {
            for (int y = 0; y < h; ++y) {
                // Surface rows run top-down; atlas rows bottom-up.
                const int atlasRow = ay + (h - 1 - y);
                // With h = 10 and ay = 1, surface row 0 lands in atlas row 10 and surface row 9 in
                // atlas row 1.
                for (int x = 0; x < w; ++x) {
                    const std::size_t at =
                        (static_cast<std::size_t>(atlasRow) * atlasWidth_ + ax + x) * 4;
                    pixels_[at + 3] = alphaAt(x0 + x, y0 + y);
                }
            }
            pixelsDirty_ = true;
            glyph.atlasX = ax;
            glyph.atlasY = ay;
            glyph.width = w;
            glyph.height = h;
            // The surface's left column is the pen, or the glyph's left edge when that reaches
            // left of the pen; its top row is the ascent line.
            glyph.bearingX = x0 + std::min(0, minX);
            // With an ascent of 20 and the first ink in surface row 5, the bitmap's top edge is 15
            // pixels above the baseline.
            glyph.bearingY = ascent - y0;
        } else {
            Log::Error("The glyph atlas of {} at {} px is full", font_.family(), pixelSize_);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return glyph;
}

const std::shared_ptr<Texture>& FontFace::atlas() {
    // Uploads the whole buffer at most once per call, however many glyphs were added since the
    // last one. The flag starts true, so the first call uploads even an empty atlas.
    if (pixelsDirty_) {
        texture_->SetPixels(atlasWidth_, atlasHeight_, pixels_);
        pixelsDirty_ = false;
    }
    return texture_;
}

Font::Font(std::filesystem::path path, std::string family, std::string style)
    : path_(std::move(path)), family_(std::move(family)), style_(std::move(style)) {}

Font::~Font() = default;

FontFace& Font::Face(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // If opening the face throws, the slot stays null and the next call for this size tries again.
    // Each face refers back to this Font, which owns it.
    auto& face = faces_[pixelSize];
    if (!face) {
        face = std::make_unique<FontFace>(*this, pixelSize);
    }
    return *face;
}

std::shared_ptr<Font> Font::Load(std::string_view family, std::string_view style) {
    // Lowercased, so requests that differ only in letter case share one Font.
    const std::string key = Lower(family) + ":" + Lower(style);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    if (!style.empty()) {
        FcPatternAddString(pattern.get(), FC_STYLE,
                           reinterpret_cast<const FcChar8*>(std::string(style).c_str()));
    }
    PatternPtr match = Match(pattern.get());
    bool familyMatches = false;
    if (match) {
        // A font may carry several family names, for instance in different languages, and any one
        // of them may match. The style is not checked, so the nearest available style is accepted.
        for (int i = 0;; ++i) {
            const std::string name = PatternString(match.get(), FC_FAMILY, i);
            if (name.empty()) {
                break;
            }
            familyMatches = familyMatches || Lower(name) == Lower(family);
        }
    }
    const std::string file = match ? PatternString(match.get(), FC_FILE) : std::string();
    if (!familyMatches || file.empty()) {
        const std::string package = PackageFor(family);
        throw FontError("the font '" + std::string(family) + "' (" + std::string(style) +
                        ") is not installed; " +
                        (package.empty() ? std::string("install a package that provides it")
                                         : "install the package " + package));
    }
    // The style comes from the match, so style() can differ from what was asked for.
    auto font =
        std::make_shared<Font>(file, std::string(family), PatternString(match.get(), FC_STYLE));
    font->Face(16);  // opens the file now, so a broken file fails here
    // Cached only after the file has opened, so a failed load is tried afresh next time.
    cache[key] = font;
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& path) {
    // Not cached: each call makes a separate Font with its own faces and atlases.
    auto font = std::make_shared<Font>(path, path.stem().string());
    font->Face(16);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load("Quicksand", "Bold");
    return font;
}

Font* Font::FallbackFor(char32_t codePoint) {
    // Remembers failures as nullptr too, so fontconfig is asked once per code point. The raw
    // pointers stay valid because byFile owns the fonts, one for each file, and never drops a
    // working one.
    static std::unordered_map<char32_t, Font*> known;
    static std::map<std::string, std::shared_ptr<Font>> byFile;
    if (auto it = known.find(codePoint); it != known.end()) {
        return it->second;
    }
    Font* found = nullptr;
    PatternPtr pattern(FcPatternCreate());
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, codePoint);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
    // The pattern holds its own reference to the set, so this one can be released.
    FcCharSetDestroy(chars);
    PatternPtr match = Match(pattern.get());
    FcCharSet* has = nullptr;
    // The closest match may still lack the character, so its coverage is checked before it is
    // used. The set read here belongs to the match and is not freed separately.
    if (match && FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, codePoint)) {
        const std::string file = PatternString(match.get(), FC_FILE);
        auto& font = byFile[file];
        if (!font && !file.empty()) {
            try {
                font = std::make_shared<Font>(file, PatternString(match.get(), FC_FAMILY),
                                              PatternString(match.get(), FC_STYLE));
                font->Face(16);
            } catch (const FontError& e) {
                Log::Warning("Fallback font unusable: {}", e.what());
                // Empties the slot, so this code point gets nullptr, while another one that leads
                // to the same file tries to open it again.
                font.reset();
            }
        }
        found = font.get();
    }
    known[codePoint] = found;
    return found;
}

}  // namespace Engine::UI
