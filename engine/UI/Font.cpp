/*
 * Opens fonts at the pixel sizes asked for, rasterises their glyphs into one shared atlas texture
 * and picks another font for characters a font lacks. Font::Load finds a file, Font::Face opens it
 * at a size, and FontFace::GlyphAt draws a glyph not yet held through Rasterise, which takes a
 * place from GlyphAtlas::Place before it calls Write. The atlas's epoch tells faces to drop glyphs
 * that were wiped; its generation tells users of texture coordinates to compute them again. The
 * font cache, the language and the fallback lists are function-local statics used without locks,
 * so calls must come from one thread.
 */
#include "engine/UI/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Texture.h"
#include "engine/UI/SystemFonts.h"

namespace Engine::UI {
namespace {

// The width stays fixed while the height doubles from 256 through 512, 1024 and 2048 to 4096. A
// growing width would change the row stride and displace the pixels already placed.
constexpr int kAtlasWidth = 1024;
constexpr int kFirstAtlasHeight = 256;
constexpr int kMaxAtlasHeight = 4096;
// Empty pixels between glyphs and at the edges, so sampling at a glyph's border does not pick up
// its neighbour. The shelf fields start at the same value in the header; change both together.
constexpr int kPadding = 1;

FT_Library Library() {
    // Kept for the process: faces in static caches close after everything else.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        // A throw here leaves the static uninitialised, so the next call tries to start FreeType
        // again.
        if (FT_Init_FreeType(&lib) != 0) {
            throw FontError("cannot start the font renderer (FreeType)");
        }
        return lib;
    }();
    return library;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which non-ASCII bytes give where char is signed.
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
    // Empty means no package is known, and Load then words its advice generally.
    return {};
}

std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

// The built-in font file of a family and style: <assets>/fonts/<Family>-<Style>.woff2.
std::filesystem::path BuiltInFile(std::string_view family, std::string_view style) {
    // Spaces are dropped but capitals are kept: "Noto Sans Thai" with "Bold" gives
    // NotoSansThai-Bold.woff2, and an empty style gives a name ending in -Regular.
    std::string name;
    for (char c : family) {
        if (c != ' ') {
            name += c;
        }
    }
    name += "-";
    name += style.empty() ? std::string_view("Regular") : style;
    return Application::assetsPath() / "fonts" / (name + ".woff2");
}

struct Settings {
    std::string language;
    std::uint64_t languageGeneration = 1;
    bool systemFonts = true;
    bool fallbacksBuilt = false;
    std::vector<std::shared_ptr<Font>> scriptFonts;  // every script but the Chinese characters
    std::vector<std::shared_ptr<Font>> hanFonts;     // Japanese, Korean, Chinese
    // Borrowed pointers into scriptFonts and hanFonts, which keep the fonts alive.
    std::vector<Font*> order;
    // A null value records that the search found no usable font, so it is not repeated for that
    // character.
    std::unordered_map<char32_t, Font*> systemFor;
    // Keyed by file and collection index, so characters found in the same file share one Font.
    // Owns what systemFor points to.
    std::map<std::string, std::shared_ptr<Font>> systemFiles;
};

Settings& State() {
    static Settings settings;
    return settings;
}

// `family` picks the file, while `name`, when given, is the family the Font reports. Returns null
// instead of throwing, so one bad file does not stop the other fallbacks from loading.
std::shared_ptr<Font> OpenBuiltIn(const char* family, const char* style, bool* named,
                                  const char* name = nullptr) {
    const std::filesystem::path file = BuiltInFile(family, style);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        // The caller shares one flag across its whole batch, so the first missing file is logged
        // and later ones are skipped quietly.
        if (!*named) {
            Log::Warning(
                "The built-in font {} is missing (rebuild the game's assets); texts in "
                "its script fall back to the system's fonts",
                file.string());
            *named = true;
        }
        return nullptr;
    }
    try {
        return std::make_shared<Font>(file, name ? name : family, style);
    } catch (const FontError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

void OrderFallbacks(Settings& s) {
    // Built anew from the two owning lists, so a language change can run it again without opening
    // files.
    s.order.clear();
    for (const auto& font : s.scriptFonts) {
        s.order.push_back(font.get());
    }
    // Japanese, Korean, Chinese; a Chinese-character language's own forms first.
    std::vector<Font*> han;
    for (const auto& font : s.hanFonts) {
        han.push_back(font.get());
    }
    const char* tag = s.language == "ja"   ? "JP"
                      : s.language == "ko" ? "KR"
                      : s.language == "zh" ? "SC"
                                           : nullptr;
    // The partition is stable, so the other forms keep their order: with "ko", JP, KR, SC becomes
    // KR, JP, SC. Any other language leaves the order as loaded.
    if (tag) {
        std::stable_partition(han.begin(), han.end(),
                              [&](Font* f) { return f->family().ends_with(tag); });
    }
    s.order.insert(s.order.end(), han.begin(), han.end());
}

}  // namespace

// --- GlyphAtlas ---

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : width_(kAtlasWidth), height_(kFirstAtlasHeight) {
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    texture_ = std::make_shared<Texture>();
    texture_->name = "glyphs";
}

void GlyphAtlas::Clear() {
    // The height reached so far is kept. Raising the epoch as well as the generation is what makes
    // the faces forget their glyphs; without it they would go on using places that now hold other
    // bitmaps.
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = kPadding;
    shelfHeight_ = 0;
    dirty_ = true;
    ++generation_;
    ++epoch_;
}

bool GlyphAtlas::Place(int width, int height, int* x, int* y) {
    // Tests against the largest height, not the present one, so a bitmap up to 1022 x 4094 passes.
    // This guarantees that the bitmap fits once the atlas has been cleared at full height.
    if (width + 2 * kPadding > width_ || height + 2 * kPadding > kMaxAtlasHeight) {
        return false;
    }
    // The row is full, so start a new one above its tallest glyph: a row at y = 1 whose tallest
    // glyph is 30 pixels puts the next at y = 32.
    if (shelfX_ + width + kPadding > width_) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    // Loops because one doubling may not make enough room for a tall bitmap.
    while (shelfY_ + height + kPadding > height_) {
        if (height_ >= kMaxAtlasHeight) {
            Log::Warning("The glyph atlas is full; starting it afresh");
            Clear();
            break;
        }
        // Grow upwards: rows run bottom to top, so the glyphs placed so far keep their pixels.
        height_ *= 2;
        pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
        // Pixel positions still hold, but coordinates divided by the old height do not. The epoch
        // stays, so faces keep their glyphs.
        ++generation_;
    }
    *x = shelfX_;
    *y = shelfY_;
    // Only the position is reserved here; the caller must Write the bitmap before placing another
    // glyph that might clear the atlas.
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

void GlyphAtlas::Write(int x, int y, int width, int height, const std::uint8_t* rows, int pitch) {
    for (int row = 0; row < height; ++row) {
        // Bitmap rows run top-down; atlas rows bottom-up.
        const int atlasRow = y + (height - 1 - row);
        // The offset is computed signed, so a negative pitch steps backwards through the bitmap.
        // For the target row, a bitmap of height 3 at y = 10 has its top row written to 12 and its
        // last to 10.
        const std::uint8_t* src = rows + static_cast<std::ptrdiff_t>(row) * pitch;
        std::copy(src, src + width, &pixels_[static_cast<std::size_t>(atlasRow) * width_ + x]);
    }
    dirty_ = true;
}

std::size_t GlyphAtlas::bytes() const {
    return pixels_.capacity() + texture_->pixels().capacity();
}

const std::shared_ptr<Texture>& GlyphAtlas::texture() {
    if (dirty_) {
        // Copying waits until the texture is asked for, so many glyphs written in a row cost one
        // copy.
        texture_->SetPixels(width_, height_, pixels_, TextureFormat::Alpha8);
        dirty_ = false;
    }
    return texture_;
}

// --- FontFace ---

FontFace::FontFace(Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), font.path().c_str(), font.index(), &face) != 0) {
        throw FontError("cannot open the font " + font.path().string());
    }
    face_ = face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // The destructor does not run when a constructor throws, so the face has to be closed
        // here.
        FT_Done_Face(face);
        throw FontError("the font " + font.path().string() + " has no size " +
                        std::to_string(pixelSize));
    }
    const FT_Fixed scale = face->size->metrics.y_scale;
    // FreeType gives 26.6 fixed point, 64 units a pixel. Rounding goes away from the baseline on
    // both sides, so 65 becomes 2 and -65 becomes -2, and the line box does not cut into the
    // font's extents.
    auto ceilPx = [](FT_Long v) { return static_cast<int>((v + 63) >> 6); };
    auto floorPx = [](FT_Long v) { return static_cast<int>(v >> 6); };
    ascent_ = ceilPx(FT_MulFix(face->ascender, scale));
    descent_ = floorPx(FT_MulFix(face->descender, scale));
    // Some fonts state a line height smaller than their ascent and descent together; the larger
    // value keeps lines from overlapping.
    lineHeight_ = std::max(ceilPx(FT_MulFix(face->height, scale)), ascent_ - descent_);
    // HarfBuzz reads the tables through FreeType (which has unpacked the compressed file) and
    // measures with its own fast table readers, in 26.6 pixels.
    hb_face_t* tables = hb_ft_face_create_referenced(face);
    shaper_ = hb_font_create(tables);
    // The shaper holds its own reference to the tables, so this gives up only the local one.
    hb_face_destroy(tables);
    // At this scale HarfBuzz returns 1/64 pixels, which is why advances are divided by 64: at 20
    // px the em is 1280 units, and an advance of 640 is 10 pixels.
    hb_font_set_scale(shaper_, pixelSize * 64, pixelSize * 64);
    hb_font_set_ppem(shaper_, static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
}

FontFace::~FontFace() {
    if (shaper_) {
        hb_font_destroy(shaper_);  // drops its tables' reference to the FreeType face
    }
    if (face_) {
        FT_Done_Face(face_);
    }
}

std::uint32_t FontFace::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(face_, codePoint);
}

float FontFace::Advance(char32_t codePoint) const {
    return static_cast<float>(hb_font_get_glyph_h_advance(shaper_, GlyphIndex(codePoint))) / 64.0f;
}

const Glyph& FontFace::GlyphAt(std::uint32_t glyphIndex) {
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    // The face starts at epoch 0 and the atlas at 1, so the first call comes through here with
    // nothing to clear.
    if (atlasEpoch_ != atlas.epoch()) {
        glyphs_.clear();  // the atlas started afresh
        atlasEpoch_ = atlas.epoch();
    }
    if (auto it = glyphs_.find(glyphIndex); it != glyphs_.end()) {
        return it->second;
    }
    Glyph glyph = Rasterise(glyphIndex);
    // The older entries point at wiped pixels, but `glyph` was placed after the wipe and is held
    // by value, so it is added to the emptied map.
    if (atlasEpoch_ != atlas.epoch()) {
        glyphs_.clear();  // placing this glyph started the atlas afresh
        atlasEpoch_ = atlas.epoch();
    }
    // The reference survives later insertions but not a clear, so callers must not keep it across
    // calls that may rasterise more glyphs.
    return glyphs_.emplace(glyphIndex, glyph).first->second;
}

Glyph FontFace::Rasterise(std::uint32_t glyphIndex) {
    Glyph glyph;
    // Set before anything can fail: a glyph that cannot be drawn still moves the pen, and its zero
    // size marks it as having no bitmap. GlyphAt stores that result too, so the attempt is not
    // repeated.
    glyph.advance = static_cast<float>(hb_font_get_glyph_h_advance(shaper_, glyphIndex)) / 64.0f;
    if (FT_Load_Glyph(face_, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    // Write copies one byte a pixel, so bitmaps in other pixel modes are left undrawn as well.
    if (w == 0 || h == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return glyph;  // nothing to draw (a space)
    }
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    int x = 0, y = 0;
    if (!atlas.Place(w, h, &x, &y)) {
        Log::Error("The glyph {} of {} at {} px is larger than the glyph atlas", glyphIndex,
                   font_.family(), pixelSize_);
        return glyph;
    }
    atlas.Write(x, y, w, h, bitmap.buffer, bitmap.pitch);
    glyph.atlasX = x;
    glyph.atlasY = y;
    glyph.width = w;
    glyph.height = h;
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    return glyph;
}

const std::shared_ptr<Texture>& FontFace::atlas() {
    return GlyphAtlas::Shared().texture();
}

int FontFace::atlasWidth() const {
    return GlyphAtlas::Shared().width();
}

int FontFace::atlasHeight() const {
    return GlyphAtlas::Shared().height();
}

std::uint64_t FontFace::generation() const {
    return GlyphAtlas::Shared().generation();
}

// --- Font ---

Font::Font(std::filesystem::path path, std::string family, std::string style, int index)
    : path_(std::move(path)), index_(index), family_(std::move(family)), style_(std::move(style)) {
    Face(16);  // opens the file now, so a broken file fails here
}

Font::~Font() = default;

FontFace& Font::Face(int pixelSize) {
    // Sizes outside the range share the face at its end: 0 gives 1 and 600 gives 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& face = faces_[pixelSize];
    if (!face) {
        // If opening throws, the empty entry stays in the map and the next call for this size
        // tries again.
        face = std::make_unique<FontFace>(*this, pixelSize);
    }
    return *face;
}

bool Font::Has(char32_t codePoint) {
    return Face(16).Has(codePoint);
}

std::shared_ptr<Font> Font::Load(std::string_view family, std::string_view style) {
    // The key ignores case, so "quicksand" and "Quicksand" share one Font.
    const std::string key = Lower(family) + ":" + Lower(style);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<Font> font;
    // The built-in file is named in the family's own capitals; try the name as asked, then
    // capitalised.
    std::string styleName(style);
    if (!styleName.empty()) {
        styleName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(styleName[0])));
    }
    std::string familyName(family);
    for (std::size_t i = 0; i < familyName.size(); ++i) {
        if (i == 0 || familyName[i - 1] == ' ') {
            familyName[i] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(familyName[i])));
        }
    }
    std::error_code error;
    // For "noto sans thai" and "bold" the second pair is "Noto Sans Thai" and "Bold". The check on
    // `font` lets the name as asked win when both files exist.
    for (const auto& [f, s] : {std::pair<std::string, std::string>(family, style),
                               std::pair<std::string, std::string>(familyName, styleName)}) {
        const std::filesystem::path file = BuiltInFile(f, s);
        if (!font && std::filesystem::exists(file, error)) {
            font = std::make_shared<Font>(file, f, s.empty() ? "Regular" : s);
        }
    }
    if (!font) {
        const auto match = SystemFonts::ByFamily(family, style);
        if (!match) {
            const std::string package = PackageFor(family);
            throw FontError("the font '" + std::string(family) + "' (" + std::string(style) +
                            ") is not installed; " +
                            (package.empty() ? std::string("install a package that provides it")
                                             : "install the package " + package));
        }
        font = std::make_shared<Font>(match->file, std::string(family), match->style, match->index);
    }
    // Reached only on success, so a family that was not found is searched for again at the next
    // call. The cache's reference keeps the font alive.
    cache[key] = font;
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& path, int index) {
    // Does not go through the cache: each call opens the file as a separate Font with its own
    // faces.
    return std::make_shared<Font>(path, path.stem().string(), std::string(), index);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load("Quicksand", "Bold");
    return font;
}

const std::vector<Font*>& Font::Fallbacks() {
    Settings& s = State();
    if (!s.fallbacksBuilt) {
        // Set before loading, so fonts that are missing or broken now are not tried again later.
        s.fallbacksBuilt = true;
        bool named = false;
        // The rounded Cyrillic face first: it also has Latin letters the main face lacks.
        for (const char* family :
             {"Comfortaa", "Noto Sans Arabic", "Noto Sans Devanagari", "Noto Sans Thai"}) {
            if (auto font = OpenBuiltIn(family, "Bold", &named)) {
                s.scriptFonts.push_back(std::move(font));
            }
        }
        // Named by their regional forms, so the order can follow the language.
        for (const auto& [file, family] :
             {std::pair<const char*, const char*>("NotoSansCJKjp", "Noto Sans CJK JP"),
              {"NotoSansCJKkr", "Noto Sans CJK KR"},
              {"NotoSansCJKsc", "Noto Sans CJK SC"}}) {
            // The files end in jp, kr and sc, but OrderFallbacks compares the end of the family
            // with JP, KR and SC, hence the separate family name.
            if (auto font = OpenBuiltIn(file, "Bold", &named, family)) {
                s.hanFonts.push_back(std::move(font));
            }
        }
        OrderFallbacks(s);
    }
    return s.order;
}

Font* Font::FallbackFor(char32_t codePoint) {
    for (Font* font : Fallbacks()) {
        if (font->Has(codePoint)) {
            return font;
        }
    }
    Settings& s = State();
    if (!s.systemFonts) {
        return nullptr;
    }
    // Looked up after the built-in fonts, so this map holds only characters that none of them has.
    if (auto it = s.systemFor.find(codePoint); it != s.systemFor.end()) {
        return it->second;
    }
    Font* found = nullptr;
    if (const auto match = SystemFonts::ForCodePoint(codePoint)) {
        const std::string key = match->file.string() + "#" + std::to_string(match->index);
        auto& font = s.systemFiles[key];
        if (!font) {
            try {
                font =
                    std::make_shared<Font>(match->file, match->family, match->style, match->index);
            } catch (const FontError& e) {
                Log::Warning("Fallback font unusable: {}", e.what());
                font.reset();
            }
        }
        // The matched file is checked for the character itself; without it the result is null even
        // though the file opened.
        found = font && font->Has(codePoint) ? font.get() : nullptr;
    }
    s.systemFor[codePoint] = found;
    return found;
}

void Font::UseSystemFonts(bool on) {
    // Answers already in systemFor are kept while this is off and used again once it is back on.
    State().systemFonts = on;
}

void Font::SetLanguage(std::string_view code) {
    Settings& s = State();
    // Setting the same language again must not raise the generation, or texts would be taken as
    // stale for nothing.
    if (s.language == code) {
        return;
    }
    s.language = std::string(code);
    ++s.languageGeneration;
    // Before the first use there is nothing to sort; Fallbacks orders the fonts by the language
    // set at that time.
    if (s.fallbacksBuilt) {
        OrderFallbacks(s);
    }
}

const std::string& Font::language() {
    return State().language;
}

std::uint64_t Font::languageGeneration() {
    return State().languageGeneration;
}

}  // namespace Engine::UI
