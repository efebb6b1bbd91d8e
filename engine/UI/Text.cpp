/*
 * Lays out a string and turns it into textured quads, working in whole screen pixels and dividing
 * by the canvas scale at the end. The setters store a value and mark the graphic dirty;
 * OnPopulateMesh then picks a size, breaks lines, rasterises glyphs into the shared atlas and
 * emits the quads. Shaping results are cached per font face, so measuring, best fit and drawing
 * share them.
 */
#include "engine/UI/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Render/Texture.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Font.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/Utf8.h"

namespace Engine::UI {

Text::Text() : font_(Font::Default()) {}

void Text::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        codePoints_ = DecodeUtf8(text_);
        // Cached shaping belongs to the old code points. Setters that change only size or layout
        // keep the cache, since its entries are told apart by face.
        shaped_.clear();
        MarkDirty();
    }
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = font ? std::move(font) : Font::Default();
    shaped_.clear();
    MarkDirty();
}

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
    MarkDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    MarkDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    MarkDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    verticalOverflow_ = mode;
    MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    MarkDirty();
}

void Text::SetResizeTextForBestFit(bool on) {
    bestFit_ = on;
    MarkDirty();
}

void Text::SetResizeTextMinSize(int size) {
    bestFitMin_ = std::max(1, size);
    MarkDirty();
}

void Text::SetResizeTextMaxSize(int size) {
    bestFitMax_ = std::max(1, size);
    MarkDirty();
}

float Text::CanvasScale() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

FontFace& Text::FaceFor(int fontSize, float scale) const {
    // Faces are chosen by pixel size, so text is rasterised at the size it is shown: font size 14
    // at scale 1.5 uses the 21 pixel face. The lower limit of 1 covers tiny scales.
    return font_->Face(std::max(1, static_cast<int>(std::lround(fontSize * scale))));
}

// Returns the shaping of the current text for this face, making it on first use. The reference
// lasts only until the cache is next cleared, so callers hand it straight to TextLayout::Build.
const ShapedText& Text::ShapedIn(FontFace& face) const {
    if (shapedLanguage_ != Font::languageGeneration()) {
        shaped_.clear();
        shapedLanguage_ = Font::languageGeneration();
    }
    for (const auto& [f, shaped] : shaped_) {
        if (f == &face) {
            return *shaped;
        }
    }
    // Best fit tries a handful of sizes; a text resized again and again keeps only the latest.
    if (shaped_.size() >= 12) {
        shaped_.clear();
    }
    shaped_.emplace_back(&face,
                         std::make_shared<const ShapedText>(ShapedText::Shape(codePoints_, face)));
    return *shaped_.back().second;
}

// Tests one candidate size for best fit, measured in pixels. Half a pixel of tolerance keeps
// rounding errors from rejecting a size that fits exactly.
bool Text::Fits(int fontSize, float scale, const glm::vec2& rectPixels) const {
    FontFace& face = FaceFor(fontSize, scale);
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    const TextLayout layout = TextLayout::Build(ShapedIn(face), wrap ? rectPixels.x : 0.0f);
    const float height = TextLayout::BlockHeight(face, layout.lines.size(), lineSpacing_);
    // A wrapped line is only wider than the rect when one character is.
    return height <= rectPixels.y + 0.5f && layout.width <= rectPixels.x + 0.5f;
}

float Text::preferredWidth() const {
    const float scale = CanvasScale();
    FontFace& face = FaceFor(fontSize_, scale);
    return TextLayout::Build(ShapedIn(face), 0.0f).width / scale;
}

float Text::preferredHeight() const {
    const float scale = CanvasScale();
    FontFace& face = FaceFor(fontSize_, scale);
    const RectTransform* rt = rectTransform();
    // A width of 0 asks for a layout without wrapping. With wrapping the height depends on the
    // rect's current width, so that width must be set before this is asked.
    const float wrapWidth =
        horizontalOverflow_ == HorizontalWrapMode::Wrap && rt ? rt->rect().width * scale : 0.0f;
    const TextLayout layout = TextLayout::Build(ShapedIn(face), wrapWidth);
    return TextLayout::BlockHeight(face, layout.lines.size(), lineSpacing_) / scale;
}

const Texture* Text::mainTexture() const {
    return face_ ? face_->atlas().get() : nullptr;
}

// The same corner that OnPopulateMesh adds to its whole-pixel offsets.
glm::vec2 Text::SnapOrigin() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().min() : glm::vec2(0.0f);
}

bool Text::IsMeshStale(float /*scaleFactor*/) const {
    return face_ && (face_->generation() != builtGeneration_ ||
                     Font::languageGeneration() != builtLanguage_);
}

void Text::OnPopulateMesh(UiMesh& mesh, float scale) {
    const RectTransform* rt = rectTransform();
    if (!rt || scale <= 0.0f) {
        return;
    }
    const Rect& rect = rt->rect();
    const glm::vec2 rectPx = rect.size() * scale;

    int size = fontSize_;
    if (bestFit_) {
        // The largest size that fits; the smallest when none does.
        int lo = std::min(bestFitMin_, bestFitMax_), hi = std::max(bestFitMin_, bestFitMax_);
        size = lo;
        // Binary search, which relies on larger sizes not fitting once a smaller one fails. With
        // limits 10 and 40 it tries 25 first; if that fits, it is kept and the search goes on in
        // 26 to 40.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Fits(mid, scale, rectPx)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    FontFace& face = FaceFor(size, scale);
    face_ = &face;
    renderedSize_ = size;
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    const TextLayout layout = TextLayout::Build(ShapedIn(face), wrap ? rectPx.x : 0.0f);

    std::size_t lineCount = layout.lines.size();
    if (verticalOverflow_ == VerticalWrapMode::Truncate) {
        // The first line stays even when it is taller than the rect.
        while (lineCount > 1 &&
               TextLayout::BlockHeight(face, lineCount, lineSpacing_) > rectPx.y + 0.5f) {
            --lineCount;
        }
    }
    renderedLines_ = static_cast<int>(lineCount);
    const float step = static_cast<float>(face.lineHeight()) * lineSpacing_;
    const float blockHeight =
        TextLayout::BlockHeight(face, std::max<std::size_t>(1, lineCount), lineSpacing_);
    // The anchor's value counts along rows of three: 5 gives column 2 and row 1, which is middle
    // right.
    const int column = static_cast<int>(alignment_) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment_) / 3;     // upper, middle, lower
    // The top of the block above the rect's bottom, in pixels; whole pixels throughout.
    float top = rectPx.y;
    if (row == 1) {
        // A 40 pixel block in a 100 pixel rect gets its top at 70, leaving 30 above and below.
        top = std::round((rectPx.y + blockHeight) * 0.5f);
    } else if (row == 2) {
        top = blockHeight;
    }

    const float invScale = 1.0f / scale;
    const glm::vec2 origin = rect.min();
    lineHeightUnits_ = static_cast<float>(face.lineHeight()) * invScale;
    // Starting values for endOfText_, used when the layout has no lines, so that empty text still
    // has an end position matching its alignment.
    float lastBaseline = top - static_cast<float>(face.ascent());
    float lastX = column == 0 ? 0.0f : column == 1 ? std::round(rectPx.x * 0.5f) : rectPx.x;

    // Rasterise every glyph first: the atlas may grow, which moves texture coordinates, or start
    // afresh, which loses the glyphs placed before (then once more, into the fresh atlas).
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t epoch = atlas.epoch();
        for (std::size_t l = 0; l < lineCount; ++l) {
            const TextLayout::Line& line = layout.lines[l];
            for (std::size_t i = line.first; i < line.first + line.count; ++i) {
                layout.glyphs[i].face->GlyphAt(layout.glyphs[i].glyph);
            }
        }
        if (atlas.epoch() == epoch) {
            break;
        }
    }
    // Read only after the loop above, because rasterising can change the atlas size these
    // coordinates are divided by.
    const float atlasW = static_cast<float>(atlas.width());
    const float atlasH = static_cast<float>(atlas.height());
    for (std::size_t l = 0; l < lineCount; ++l) {
        const TextLayout::Line& line = layout.lines[l];
        // The whole distance from the first line is rounded, not each step, so errors don't add
        // up: a step of 18.4 puts lines at 0, 18, 37 and 55.
        const float baseline = top - static_cast<float>(face.ascent()) - std::round(step * l);
        // A right-to-left paragraph starts at the right edge.
        const int lineColumn = column == 0 && line.rightToLeft ? 2 : column;
        float x = 0.0f;
        if (lineColumn == 1) {
            x = std::round((rectPx.x - line.width) * 0.5f);
        } else if (lineColumn == 2) {
            x = std::round(rectPx.x - line.width);
        }
        lastBaseline = baseline;
        lastX = x;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const TextLayout::Placed& placed = layout.glyphs[i];
            const Glyph& g = placed.face->GlyphAt(placed.glyph);
            const float penX = x + std::round(placed.x);
            // Updated before empty glyphs are skipped, so a trailing space still moves the end of
            // the text.
            lastX = penX + g.advance;
            if (g.width == 0 || g.height == 0) {
                continue;
            }
            // The quad's lower left corner. With bearingY 10 and height 13 the glyph reaches 3
            // pixels below the baseline.
            const glm::vec2 lo(
                penX + static_cast<float>(g.bearingX),
                baseline + std::round(placed.y) + static_cast<float>(g.bearingY - g.height));
            const glm::vec2 hi = lo + glm::vec2(g.width, g.height);
            const glm::vec2 uvLo(static_cast<float>(g.atlasX) / atlasW,
                                 static_cast<float>(g.atlasY) / atlasH);
            const glm::vec2 uvHi(static_cast<float>(g.atlasX + g.width) / atlasW,
                                 static_cast<float>(g.atlasY + g.height) / atlasH);
            mesh.AddQuad(origin + lo * invScale, origin + hi * invScale, uvLo, uvHi, color());
        }
    }
    endOfText_ = origin + glm::vec2(lastX, lastBaseline) * invScale;
    atlas.texture();  // upload what was added
    // Kept for IsMeshStale, which asks for a rebuild once either number differs.
    builtGeneration_ = atlas.generation();
    builtLanguage_ = Font::languageGeneration();
}

}  // namespace Engine::UI
