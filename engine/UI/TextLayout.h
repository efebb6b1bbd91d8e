#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine::UI {

class FontFace;

// Lines of text broken for a width, in pixels of one font face. Lines break at '\n', and when
// wrapping at the last space that keeps the line within the width (a word longer than the width
// breaks between characters). Spaces at a break belong to the line that ends there but do not
// count towards its width.
struct TextLayout {
    struct Placed {
        char32_t codePoint;
        float x;  // pen position from the start of its line
    };
    struct Line {
        std::size_t first = 0;  // index into glyphs
        std::size_t count = 0;
        float width = 0.0f;
    };
    std::vector<Placed> glyphs;
    std::vector<Line> lines;
    float width = 0.0f;  // the widest line

    // `wrapWidth` <= 0 never wraps.
    static TextLayout Build(const std::u32string& text, FontFace& face, float wrapWidth);
    // Height of the first `lineCount` lines: the first line's ascent and descent plus one line
    // step for each further line.
    static float BlockHeight(const FontFace& face, std::size_t lineCount, float lineSpacing);
};

}  // namespace Engine::UI
