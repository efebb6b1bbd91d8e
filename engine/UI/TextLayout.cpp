/*
 * Turns a string into positioned glyphs grouped into lines. Build walks the text once, moving a
 * pen by kerning and advance, and closes a line at each newline, at a wrap and at the end of the
 * text. Newlines end a line without becoming glyphs, so glyph indices can differ from text
 * indices. Lines hold index ranges into the shared glyph list, and x restarts at 0 on each line.
 */
#include "engine/UI/TextLayout.h"

#include <algorithm>

#include "engine/UI/Font.h"

namespace Engine::UI {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

}  // namespace

TextLayout TextLayout::Build(const std::u32string& text, FontFace& face, float wrapWidth) {
    TextLayout layout;
    layout.glyphs.reserve(text.size());
    std::vector<float> advances;
    advances.reserve(text.size());
    Line line;
    float pen = 0.0f;
    // The index of the glyph after the last space of this line (a place to break), or 0.
    std::size_t breakAt = 0;
    char32_t previous = 0;

    // Spaces are skipped, so trailing ones add no width, while inner ones still count through the
    // x of the glyph after them. Relies on advances staying parallel to glyphs.
    auto finish = [&](Line& l, std::size_t end) {
        l.count = end - l.first;
        float width = 0.0f;
        for (std::size_t i = l.first; i < end; ++i) {
            if (!IsSpace(layout.glyphs[i].codePoint)) {
                width = std::max(width, layout.glyphs[i].x + advances[i]);
            }
        }
        l.width = width;
        layout.width = std::max(layout.width, width);
        layout.lines.push_back(l);
    };

    for (char32_t c : text) {
        if (c == U'\n') {
            finish(line, layout.glyphs.size());
            line = Line{layout.glyphs.size()};
            pen = 0.0f;
            breakAt = 0;
            previous = 0;
            continue;
        }
        float advance = face.Advance(c);
        if (previous != 0) {
            pen += face.Kerning(previous, c);
        }
        const bool lineHasGlyphs = layout.glyphs.size() > line.first;
        // A line needs one glyph before it can wrap, so a glyph wider than wrapWidth still gets
        // placed. Spaces may run past the width.
        if (wrapWidth > 0.0f && !IsSpace(c) && lineHasGlyphs && pen + advance > wrapWidth) {
            // After the last space of the line (moving the word begun since down), else right
            // here, between characters.
            const std::size_t start = breakAt > line.first ? breakAt : layout.glyphs.size();
            finish(line, start);
            line = Line{start};
            // Example: "aa bb", advances of 12, no kerning, width 50. The second b would end at
            // 60, so the line breaks at glyph 3; the first b shifts from 36 to 0 and the pen from
            // 48 to 12.
            const float shift = start < layout.glyphs.size() ? layout.glyphs[start].x : pen;
            for (std::size_t i = start; i < layout.glyphs.size(); ++i) {
                layout.glyphs[i].x -= shift;
            }
            pen -= shift;
            breakAt = 0;
        }
        layout.glyphs.push_back({c, pen});
        advances.push_back(advance);
        pen += advance;
        if (IsSpace(c)) {
            breakAt = layout.glyphs.size();
        }
        previous = c;
    }
    // Runs even for empty text, which therefore yields one line with no glyphs.
    finish(line, layout.glyphs.size());
    return layout;
}

float TextLayout::BlockHeight(const FontFace& face, std::size_t lineCount, float lineSpacing) {
    if (lineCount == 0) {
        return 0.0f;
    }
    return static_cast<float>(face.ascent() - face.descent()) +
           static_cast<float>(lineCount - 1) * static_cast<float>(face.lineHeight()) * lineSpacing;
}

}  // namespace Engine::UI
