#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::UI {

class FontFace;

// A text shaped once in one face and its fallbacks, for laying out at any width. Each paragraph
// (split at '\n') is given its direction and embedding levels by the bidirectional algorithm,
// then cut into runs of one font, script and direction, and each run is shaped (joining,
// reordering, ligatures, marks, kerning). Glyphs of a run are in visual order.
struct ShapedText {
    struct ShapedGlyph {
        FontFace* face = nullptr;
        std::uint32_t glyph = 0;    // glyph index in its face; 0 is the missing-glyph box
        std::uint32_t cluster = 0;  // index of the first character it draws
        float advance = 0.0f;
        float offsetX = 0.0f, offsetY = 0.0f;  // from the pen; y up
    };
    struct Run {
        std::size_t firstGlyph = 0, glyphCount = 0;
        std::uint32_t start = 0, end = 0;  // characters
        int level = 0;                     // odd: right to left
    };
    struct Paragraph {
        std::uint32_t start = 0, end = 0;  // characters, without the '\n'
        std::size_t firstRun = 0, runCount = 0;
        bool rightToLeft = false;
    };
    std::u32string text;
    std::vector<ShapedGlyph> glyphs;
    std::vector<Run> runs;
    std::vector<Paragraph> paragraphs;
    // Per character: the advance of the cluster it starts (0 inside a cluster), and whether a
    // line may break before it (it starts a cluster).
    std::vector<float> advances;
    std::vector<std::uint8_t> clusterStarts;

    static ShapedText Shape(const std::u32string& text, FontFace& face);
};

// Lines of shaped text broken for a width, in pixels of one font face. Lines break at '\n', and
// when wrapping at the last space that keeps the line within the width, or in Chinese and
// Japanese between any two characters but before closing punctuation or small kana (a word
// longer than the width breaks between clusters). Spaces at a break belong to the line that ends
// there but do not count towards its width. Each line's glyphs are in visual order, left to right.
struct TextLayout {
    struct Placed {
        FontFace* face = nullptr;
        std::uint32_t glyph = 0;
        std::uint32_t cluster = 0;  // index of the first character it draws
        float x = 0.0f;             // pen position from the left of its line
        float y = 0.0f;             // from the baseline, up
    };
    struct Line {
        std::size_t first = 0;  // index into glyphs
        std::size_t count = 0;
        float width = 0.0f;
        bool rightToLeft = false;  // its paragraph reads right to left
    };
    std::vector<Placed> glyphs;
    std::vector<Line> lines;
    float width = 0.0f;  // the widest line

    // `wrapWidth` <= 0 never wraps.
    static TextLayout Build(const ShapedText& shaped, float wrapWidth);
    static TextLayout Build(const std::u32string& text, FontFace& face, float wrapWidth);
    // Height of the first `lineCount` lines: the first line's ascent and descent plus one line
    // step for each further line.
    static float BlockHeight(const FontFace& face, std::size_t lineCount, float lineSpacing);
};

}  // namespace Engine::UI
