/*
 * Turns a UTF-32 string into lines of positioned glyphs in two stages. Shaping cuts the text at
 * '\n', and for each paragraph appends runs and glyphs to one ShapedText and fills its
 * per-character advances and cluster starts. Layout then chooses line breaks from those tables in
 * reading order, and picks each line's glyphs out of the runs by cluster, so a new width needs no
 * new shaping. The stages are tied together by character indices, which count from the start of
 * the whole text, not of the paragraph. Shaping goes through one buffer shared by the process, so
 * only one thread may shape at a time.
 */
#include "engine/UI/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <string_view>

#include "engine/UI/Font.h"

namespace Engine::UI {
namespace {

bool IsSpace(char32_t c) {
    // The no-break space U+00A0 is not in this list, so it gives no place to break and its advance
    // counts towards the line's width.
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Chinese and Japanese text (no spaces between words) may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    // Hangul syllables (from U+AC00) lie outside these ranges, so Korean words break at spaces.
    // The first range also holds the CJK punctuation and the kana, which is why callers must check
    // MayNotStartLine and MayNotEndLine as well.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation and small kana that may not start a line, and brackets that may not end one.
bool MayNotStartLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"\u3001\u3002\uFF0C\uFF0E\u30FB\uFF1A\uFF1B\uFF1F\uFF01\u30FC\uFF09\u300D\u300F"
        U"\u3011\u3015\u3009\u300B\u201D\u2019\u3041\u3043\u3045\u3047\u3049\u3063\u3083"
        U"\u3085\u3087\u308E\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE"
        U"\u30F5\u30F6\u3005\u301C,.!?:;)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool MayNotEndLine(char32_t c) {
    static constexpr std::u32string_view kOpening =
        U"\uFF08\u300C\u300E\u3010\u3014\u3008\u300A\u201C\u2018([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Drawn in the font of the character before it when that font has it: marks, joiners and
// variation selectors, and digits, punctuation and spaces, so a run keeps one look.
bool FollowsPrevious(hb_unicode_funcs_t* unicode, char32_t c, hb_script_t script) {
    // The script test covers digits, spaces and punctuation. The category test below adds marks
    // that do have a script of their own, such as Devanagari vowel signs: in another font than
    // their base letter they would fall into another run and could not be placed on it.
    if (script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_COMMON ||
        script == HB_SCRIPT_UNKNOWN) {
        return true;
    }
    switch (hb_unicode_general_category(unicode, c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return false;
    }
}

// Whether the bidirectional algorithm has anything to do: a right-to-left letter or a direction
// control.
bool HasRightToLeft(const char32_t* chars, std::uint32_t length) {
    // A cheap scan that lets most left-to-right text skip the bidirectional algorithm.
    // Left-to-right embeddings and isolates count too, because they also raise levels.
    for (std::uint32_t i = 0; i < length; ++i) {
        const char32_t c = chars[i];
        if (c < 0x0590) {
            continue;
        }
        if ((c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
            (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
            return true;
        }
    }
    return false;
}

hb_buffer_t* SharedBuffer() {
    static hb_buffer_t* buffer = hb_buffer_create();  // reused for every run, kept for the process
    return buffer;
}

// Appends one paragraph, the characters [start, end) of out.text, to `out`. The text must already
// be set and the per-character tables sized to it. Level, script and font are first settled for
// each character on its own, then neighbours that agree in all three are shaped together as one
// run.
void ShapeParagraph(ShapedText& out, std::uint32_t start, std::uint32_t end, FontFace& face) {
    ShapedText::Paragraph paragraph;
    paragraph.start = start;
    paragraph.end = end;
    paragraph.firstRun = out.runs.size();
    const std::uint32_t length = end - start;
    // An empty paragraph is still recorded, with no runs, so that it takes up a line: "a\n\nb"
    // gives three paragraphs and three lines.
    if (length == 0) {
        out.paragraphs.push_back(paragraph);
        return;
    }
    const char32_t* chars = out.text.data() + start;
    // FriBidi reads the char32_t array in place through the cast below, which needs equal element
    // sizes.
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* bidiChars = reinterpret_cast<const FriBidiChar*>(chars);

    // Direction from the first strong character; levels by the bidirectional algorithm.
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length, 0);
    const bool bidi = HasRightToLeft(chars, length);
    if (bidi) {
        fribidi_get_bidi_types(bidiChars, static_cast<FriBidiStrIndex>(length), types.data());
        fribidi_get_bracket_types(bidiChars, static_cast<FriBidiStrIndex>(length), types.data(),
                                  brackets.data());
    }
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!bidi) {
        direction = FRIBIDI_PAR_LTR;  // all at level 0: the algorithm would change nothing
    } else if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                                   static_cast<FriBidiStrIndex>(length), &direction,
                                                   levels.data()) == 0) {
        // A result of 0 means failure, and the levels may be partly written. Everything goes back
        // to level 0 so that they agree with the left-to-right direction set next.
        std::fill(levels.begin(), levels.end(), 0);
        direction = FRIBIDI_PAR_LTR;
    }
    paragraph.rightToLeft = FRIBIDI_IS_RTL(direction);

    // Scripts: characters of no script of their own take the script around them.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(length);
    std::vector<std::uint8_t> follows(length);
    // HB_SCRIPT_INVALID marks characters that come before the first one with a script; the
    // backward pass resolves them.
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::uint32_t i = 0; i < length; ++i) {
        const hb_script_t own = hb_unicode_script(unicode, chars[i]);
        follows[i] = FollowsPrevious(unicode, chars[i], own) ? 1 : 0;
        const bool scriptless =
            own == HB_SCRIPT_COMMON || own == HB_SCRIPT_INHERITED || own == HB_SCRIPT_UNKNOWN;
        scripts[i] = scriptless ? last : own;
        if (!scriptless) {
            last = own;
        }
    }
    // Going backwards, each copy finds a neighbour that is already resolved. In "12 ab" the digits
    // and the space become Latin; in "123" the last digit becomes Common and the others copy it.
    for (std::uint32_t i = length; i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID) {
            scripts[i] = i + 1 < length ? scripts[i + 1] : HB_SCRIPT_COMMON;
        }
    }

    // Fonts: this face when it has the character, else the first fallback that has it.
    std::vector<FontFace*> faces(length);
    // Must run left to right, since a character may take the face already chosen for the one
    // before it. A space after a fallback character therefore stays in the fallback font when that
    // font has it, and the run is not split.
    for (std::uint32_t i = 0; i < length; ++i) {
        const char32_t c = chars[i];
        if (i > 0 && follows[i] && faces[i - 1]->Has(c)) {
            faces[i] = faces[i - 1];
        } else if (face.Has(c)) {
            faces[i] = &face;
        } else if (Font* fallback = Font::FallbackFor(c)) {
            // The same pixel size as the main face, so advances from different fonts can be added
            // up on one line.
            faces[i] = &fallback->Face(face.pixelSize());
        } else {
            faces[i] = i > 0 && follows[i] ? faces[i - 1] : &face;  // the missing-glyph box
        }
    }

    hb_buffer_t* buffer = SharedBuffer();
    const std::string& languageCode = Font::language();
    const hb_language_t language =
        languageCode.empty()
            ? HB_LANGUAGE_INVALID
            : hb_language_from_string(languageCode.c_str(), static_cast<int>(languageCode.size()));
    for (std::uint32_t runStart = 0; runStart < length;) {
        std::uint32_t runEnd = runStart + 1;
        while (runEnd < length && faces[runEnd] == faces[runStart] &&
               scripts[runEnd] == scripts[runStart] && levels[runEnd] == levels[runStart]) {
            ++runEnd;
        }
        const bool rtl = (levels[runStart] & 1) != 0;
        // Clearing also drops the direction, script and language of the previous run, so all of
        // them are set again for each run.
        hb_buffer_clear_contents(buffer);
        // The whole paragraph is passed with the run as a window into it, so the shaper sees the
        // neighbouring characters and Arabic letters can join across a run boundary. It also makes
        // cluster values count from the paragraph's start, not the run's.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(chars),
                            static_cast<int>(length), runStart,
                            static_cast<int>(runEnd - runStart));
        hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, scripts[runStart]);
        if (language != HB_LANGUAGE_INVALID) {
            hb_buffer_set_language(buffer, language);
        }
        // Fills in only what is still unset. Direction and script are given above, so this matters
        // for the language, which falls back to the process locale.
        hb_buffer_guess_segment_properties(buffer);
        FontFace* runFace = faces[runStart];
        hb_shape(runFace->shaper(), buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

        ShapedText::Run run;
        run.firstGlyph = out.glyphs.size();
        run.glyphCount = count;
        run.start = start + runStart;
        run.end = start + runEnd;
        run.level = levels[runStart];
        for (unsigned int g = 0; g < count; ++g) {
            ShapedText::ShapedGlyph glyph;
            glyph.face = runFace;
            // After hb_shape this field holds a glyph index, no longer a character.
            glyph.glyph = infos[g].codepoint;
            // Only the paragraph's start is added: in a paragraph starting at 10, a run's first
            // character at offset 4 already has cluster 4 and becomes 14.
            glyph.cluster = start + infos[g].cluster;
            // Positions come in 1/64 pixel, so 640 is 10 pixels.
            glyph.advance = static_cast<float>(positions[g].x_advance) / 64.0f;
            glyph.offsetX = static_cast<float>(positions[g].x_offset) / 64.0f;
            glyph.offsetY = static_cast<float>(positions[g].y_offset) / 64.0f;
            // Summed, because one cluster may have several glyphs, such as a letter and its mark.
            // In the other direction, an "fi" ligature puts its whole advance on the 'f' and
            // leaves the 'i' at 0 and not a cluster start, so no line breaks inside it.
            out.advances[glyph.cluster] += glyph.advance;
            out.clusterStarts[glyph.cluster] = 1;
            out.glyphs.push_back(glyph);
        }
        out.runs.push_back(run);
        runStart = runEnd;
    }
    paragraph.runCount = out.runs.size() - paragraph.firstRun;
    out.paragraphs.push_back(paragraph);
}

}  // namespace

ShapedText ShapedText::Shape(const std::u32string& text, FontFace& face) {
    ShapedText out;
    out.text = text;
    out.advances.assign(text.size(), 0.0f);
    out.clusterStarts.assign(text.size(), 0);
    out.glyphs.reserve(text.size());
    std::uint32_t start = 0;
    const auto size = static_cast<std::uint32_t>(text.size());
    // The end of the text closes a paragraph just as '\n' does, hence `<=`. Empty text gives one
    // empty paragraph, and "a\n" gives two.
    for (std::uint32_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == U'\n') {
            ShapeParagraph(out, start, i, face);
            start = i + 1;
        }
    }
    return out;
}

TextLayout TextLayout::Build(const std::u32string& text, FontFace& face, float wrapWidth) {
    return Build(ShapedText::Shape(text, face), wrapWidth);
}

// Breaks greedily: characters are measured in reading order, and a line is closed as soon as the
// next cluster would pass the width. Only `emit` deals with visual order.
TextLayout TextLayout::Build(const ShapedText& shaped, float wrapWidth) {
    using Paragraph = ShapedText::Paragraph;
    TextLayout layout;
    layout.glyphs.reserve(shaped.glyphs.size());
    const std::u32string& text = shaped.text;

    // Places the characters [from, to) of a paragraph as one line, in visual order.
    auto emit = [&](const Paragraph& p, std::uint32_t from, std::uint32_t to) {
        std::uint32_t inkEnd = to;
        while (inkEnd > from && IsSpace(text[inkEnd - 1])) {
            --inkEnd;
        }
        float width = 0.0f, trailing = 0.0f;
        for (std::uint32_t i = from; i < to; ++i) {
            (i < inkEnd ? width : trailing) += shaped.advances[i];
        }
        // The pieces of each run on this line, reordered by level (highest first, reversing
        // every sequence at that level or above).
        struct Piece {
            std::size_t first, count;
            int level;
        };
        std::vector<Piece> pieces;
        for (std::size_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
            const ShapedText::Run& run = shaped.runs[r];
            if (run.end <= from || run.start >= to) {
                continue;
            }
            // Starts as an empty range, so a run with no glyph on this line adds no piece. The
            // glyphs found are contiguous because clusters only rise or only fall within a run. In
            // a right-to-left run of six single-glyph characters, glyphs 0 to 5 have clusters 5 to
            // 0, and a line holding the first four characters takes glyphs 2 to 5.
            std::size_t first = run.firstGlyph + run.glyphCount, last = run.firstGlyph;
            for (std::size_t g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
                const std::uint32_t cluster = shaped.glyphs[g].cluster;
                if (cluster >= from && cluster < to) {
                    first = std::min(first, g);
                    last = std::max(last, g + 1);
                }
            }
            if (first < last) {
                pieces.push_back({first, last - first, run.level});
            }
        }
        // With no odd level, lowestOdd stays at 255 and the loop below does nothing, so
        // left-to-right pieces keep their order.
        int highest = 0, lowestOdd = 255;
        for (const Piece& piece : pieces) {
            highest = std::max(highest, piece.level);
            if (piece.level & 1) {
                lowestOdd = std::min(lowestOdd, piece.level);
            }
        }
        // Only whole pieces move, as the glyphs inside each are already in visual order. Pieces A
        // B C D E at levels 0 1 2 1 0: level 2 reverses C alone, then level 1 reverses B C D,
        // giving A D C B E.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (std::size_t i = 0; i < pieces.size();) {
                if (pieces[i].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < pieces.size() && pieces[j].level >= level) {
                    ++j;
                }
                std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                             pieces.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
        Line line;
        line.first = layout.glyphs.size();
        line.width = width;
        line.rightToLeft = p.rightToLeft;
        // Trailing spaces of a right-to-left line stand left of its start, outside its width.
        float pen = p.rightToLeft ? -trailing : 0.0f;
        for (const Piece& piece : pieces) {
            for (std::size_t g = piece.first; g < piece.first + piece.count; ++g) {
                const ShapedText::ShapedGlyph& s = shaped.glyphs[g];
                // The offsets shift this glyph alone; the pen moves on by the advance. Faces are
                // kept as plain pointers and must outlive the layout.
                layout.glyphs.push_back({s.face, s.glyph, s.cluster, pen + s.offsetX, s.offsetY});
                pen += s.advance;
            }
        }
        line.count = layout.glyphs.size() - line.first;
        layout.width = std::max(layout.width, width);
        layout.lines.push_back(line);
    };

    for (const Paragraph& p : shaped.paragraphs) {
        std::uint32_t lineStart = p.start;
        // The last place of this line to break at (after a space, or between two Chinese or
        // Japanese characters), or 0.
        std::uint32_t breakAt = 0;
        float pen = 0.0f;
        for (std::uint32_t i = p.start; i < p.end; ++i) {
            const float advance = shaped.advances[i];
            const char32_t c = text[i];
            const bool startsCluster = shaped.clusterStarts[i] != 0;
            // A break right before this character, inside a run of Chinese or Japanese.
            const bool breakBefore = startsCluster && i > p.start && !IsSpace(c) &&
                                     (BreaksAnywhere(c) || BreaksAnywhere(text[i - 1])) &&
                                     !MayNotStartLine(c) && !MayNotEndLine(text[i - 1]);
            // Spaces never start a new line; they hang past the width instead. Requiring i >
            // lineStart keeps at least one character on each line, so a glyph wider than the width
            // cannot cause endless empty lines.
            if (wrapWidth > 0.0f && startsCluster && !IsSpace(c) && i > lineStart &&
                pen + advance > wrapWidth) {
                // Before this character where it may break, else at the last place to break
                // (moving what came since down), else between clusters, keeping punctuation
                // that may not start a line on the line before.
                std::uint32_t cut = breakBefore ? i : breakAt > lineStart ? breakAt : i;
                // Nowhere good to break, so step back to a cluster that may start a line. If
                // "word!" overflows at the '!', the cut moves to the 'd', giving "wor" and "d!".
                // The search stops one character after the line's start, and if nothing fits there
                // the cut stays at i.
                if (cut == i && !breakBefore) {
                    std::uint32_t back = i;
                    while (back > lineStart + 1 &&
                           (MayNotStartLine(text[back]) || !shaped.clusterStarts[back])) {
                        --back;
                    }
                    if (back > lineStart && shaped.clusterStarts[back] &&
                        !MayNotStartLine(text[back])) {
                        cut = back;
                    }
                }
                emit(p, lineStart, cut);
                lineStart = cut;
                pen = 0.0f;
                // The characters between the cut and i now open the new line and must be measured
                // again. With "aa bb" at 10 pixels a character and a width of 45, the last 'b'
                // would reach 50: "aa " is emitted with width 20, and the pen restarts at 10 for
                // the first 'b'.
                for (std::uint32_t k = cut; k < i; ++k) {
                    pen += shaped.advances[k];
                }
                breakAt = 0;
            } else if (breakBefore) {
                breakAt = i;
            }
            pen += advance;
            if (IsSpace(c)) {
                breakAt = i + 1;
            }
        }
        // Places what is left after the last wrap. For an empty paragraph the loop never ran, and
        // this adds its line without glyphs.
        emit(p, lineStart, p.end);
    }
    return layout;
}

float TextLayout::BlockHeight(const FontFace& face, std::size_t lineCount, float lineSpacing) {
    // Also keeps the unsigned lineCount - 1 below from wrapping around.
    if (lineCount == 0) {
        return 0.0f;
    }
    // The descent is subtracted because it is negative below the baseline. Ascent 24, descent -6,
    // line height 36 and three lines at spacing 1 give 30 + 2 * 36 = 102. The spacing scales only
    // the steps between lines, so a single line keeps its height.
    return static_cast<float>(face.ascent() - face.descent()) +
           static_cast<float>(lineCount - 1) * static_cast<float>(face.lineHeight()) * lineSpacing;
}

}  // namespace Engine::UI
