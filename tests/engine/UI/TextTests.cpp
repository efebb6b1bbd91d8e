/*
 * Checks text from bytes to pixels: UTF-8 decoding, font lookup, glyphs drawn into a shared atlas,
 * line wrapping, and the mesh a Text component builds from them. The lower layers are tested
 * without a canvas; the Text tests use one and get the mesh either by stepping the world or by
 * calling GetMesh directly. Fonts and their faces are shared between tests, so glyph counts are
 * compared with an earlier count and not with fixed numbers. The tests need real fonts installed.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Font.h"
#include "engine/UI/Text.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/Utf8.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

TEST(Utf8Test, DecodesAndRepairs) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // A sequence of three bytes such as E2 82 AC carries 4 + 6 + 6 bits: 0010, 000010 and 101100
    // join to 20AC. For a broken sequence that is not merely cut short, each byte gives its own
    // replacement character: C0 can't start a valid sequence, and A0 can't follow ED, so the bytes
    // after them are judged alone.
    const Case cases[] = {
        {"abc", U"abc"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC 5", U"\u20AC 5"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},                  // not a lead byte
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
        // Only intact input can be turned back into the same bytes; a replacement character no
        // longer tells what stood there.
        if (c.expected.find(U'\uFFFD') == std::u32string::npos) {
            std::string back;
            for (char32_t cp : c.expected) {
                AppendUtf8(back, cp);
            }
            EXPECT_EQ(back, c.bytes);
        }
    }
    std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
    // Takes off a whole character, not a byte: four bytes for the emoji, two for the accented
    // letter, then one. On an empty string it returns false.
    ASSERT_TRUE(PopLastCodePoint(text));
    EXPECT_EQ(text, "a\xC3\xA9");
    ASSERT_TRUE(PopLastCodePoint(text));
    EXPECT_EQ(text, "a");
    ASSERT_TRUE(PopLastCodePoint(text));
    EXPECT_FALSE(PopLastCodePoint(text));
}

TEST(FontTest, FindsTheGameFontAndNamesWhatIsMissing) {
    const auto font = Font::Load("Quicksand", "Bold");
    EXPECT_EQ(font->family(), "Quicksand");
    EXPECT_EQ(font->style(), "Bold");
    // Names match regardless of case, and the same font object comes back.
    EXPECT_EQ(Font::Load("quicksand", "bold"), font);  // cached
    FontFace& face = font->Face(32);
    EXPECT_GT(face.ascent(), 0);
    // Descent is negative, measured down from the baseline, so ascent - descent is the full height
    // of the letters and the line height can't be less.
    EXPECT_LT(face.descent(), 0);
    EXPECT_GE(face.lineHeight(), face.ascent() - face.descent());
    try {
        Font::Load("No Such Family At All");
        // FAIL returns from the test and does not throw, so the handler below can't swallow it.
        FAIL() << "expected a FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("'No Such Family At All'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("install"), std::string::npos);
    }
}

TEST(FontTest, GlyphsAreRasterisedOnceIntoTheAtlas) {
    // The test counts on 'g' not having been drawn at this size before; otherwise the count below
    // would not rise by one.
    FontFace& face = Font::Default()->Face(27);
    const std::size_t before = face.glyphCount();
    // Held by reference while more glyphs are looked up, so a glyph must keep its address when the
    // face stores others.
    const Glyph& a = face.GetGlyph(U'g');
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    // bearingY is the height of the top edge above the baseline. If it is less than the whole
    // height, the rest hangs below.
    EXPECT_LT(a.bearingY, a.height);  // descends below the baseline
    EXPECT_EQ(&face.GetGlyph(U'g'), &a);
    EXPECT_EQ(face.glyphCount(), before + 1);
    // A space has no pixels but still moves the pen on.
    EXPECT_EQ(face.GetGlyph(U' ').width, 0);
    EXPECT_GT(face.GetGlyph(U' ').advance, 0);
    // The atlas holds the glyph's coverage where the glyph says.
    const auto& atlas = face.atlas();
    ASSERT_EQ(atlas->width(), face.atlasWidth());
    int ink = 0;
    for (int y = a.atlasY; y < a.atlasY + a.height; ++y) {
        for (int x = a.atlasX; x < a.atlasX + a.width; ++x) {
            // Four bytes to a pixel, row after row, with the coverage in the fourth. The cast
            // keeps the index from being computed as an int.
            ink += atlas->pixels()[(static_cast<std::size_t>(y) * atlas->width() + x) * 4 + 3] > 0;
        }
    }
    // At least a fifth of the glyph's box must be covered, so an empty or misplaced cell fails.
    EXPECT_GT(ink, a.width * a.height / 5);
}

TEST(FontTest, AtlasGrowsKeepingEarlierGlyphs) {
    FontFace& face = Font::Default()->Face(120);
    // A copy, not a reference: the atlas position from before the growth is what the last checks
    // compare with.
    const Glyph first = face.GetGlyph(U'A');
    const std::uint64_t generation = face.generation();
    // 57 characters at size 120 are too many for an atlas 256 high, which forces it to grow. The
    // generation rises with that, while glyphs already placed keep their pixel position.
    for (char32_t c = U'B'; c <= U'z'; ++c) {
        face.GetGlyph(c);
    }
    EXPECT_GT(face.atlasHeight(), 256);
    EXPECT_GT(face.generation(), generation);
    EXPECT_EQ(face.GetGlyph(U'A').atlasX, first.atlasX);
    EXPECT_EQ(face.GetGlyph(U'A').atlasY, first.atlasY);
}

TEST(FontTest, LettersTheFontLacksComeFromAFallback) {
    // Quicksand has no Cyrillic; fontconfig finds a font that has it (fonts-dejavu-core).
    FontFace& face = Font::Default()->Face(30);
    const Font* fallback = Font::FallbackFor(U'\u0416');
    // Stops here with a hint when no font on the machine has the letter, before the pointer is
    // used.
    ASSERT_NE(fallback, nullptr) << "no installed font has Cyrillic; install fonts-dejavu-core";
    EXPECT_NE(fallback->family(), "Quicksand");
    // Asked of the Quicksand face, not of the fallback: the face finds the letter elsewhere by
    // itself.
    const Glyph& zhe = face.GetGlyph(U'\u0416');
    EXPECT_GT(zhe.width, 10);
    EXPECT_GT(zhe.advance, 10);
    // Drawn into the same atlas as the font's own letters, so a line is still one batch.
    const auto& atlas = face.atlas();
    int ink = 0;
    for (int y = zhe.atlasY; y < zhe.atlasY + zhe.height; ++y) {
        for (int x = zhe.atlasX; x < zhe.atlasX + zhe.width; ++x) {
            ink += atlas->pixels()[(static_cast<std::size_t>(y) * atlas->width() + x) * 4 + 3] > 0;
        }
    }
    EXPECT_GT(ink, zhe.width * zhe.height / 5);
}

TEST(TextLayoutTest, WrapsAtSpacesThenBetweenCharacters) {
    FontFace& face = Font::Default()->Face(20);
    // A line holds no text of its own, only a first index and a count into the layout's glyphs, so
    // the string is collected from there.
    auto lineText = [](const TextLayout& layout, std::size_t l) {
        std::u32string s;
        const auto& line = layout.lines[l];
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            s += layout.glyphs[i].codePoint;
        }
        return s;
    };
    // Width 0 means no limit, which gives the natural width of two words. One unit more as the
    // limit leaves room for rounding, but none for a third word.
    const float wordWidth = TextLayout::Build(U"brave new", face, 0).width;
    const TextLayout layout = TextLayout::Build(U"brave new world\nok", face, wordWidth + 1);
    ASSERT_EQ(layout.lines.size(), 3u);
    // The space at the break stays in the line's glyphs although its width is left out. The
    // newline ends a line and appears in none.
    EXPECT_EQ(lineText(layout, 0), U"brave new ");
    EXPECT_EQ(lineText(layout, 1), U"world");
    EXPECT_EQ(lineText(layout, 2), U"ok");
    EXPECT_FLOAT_EQ(layout.lines[0].width, wordWidth);  // the trailing space does not count
    EXPECT_FLOAT_EQ(layout.glyphs[layout.lines[1].first].x, 0);
    // A word longer than the width breaks between characters.
    const TextLayout narrow = TextLayout::Build(U"abcdefgh", face, face.Advance(U'a') * 3.5f);
    EXPECT_GE(narrow.lines.size(), 3u);
    for (const auto& line : narrow.lines) {
        EXPECT_LE(line.width, face.Advance(U'a') * 3.5f + 0.01f);
        // An empty line would mean the break made no progress.
        EXPECT_GE(line.count, 1u);
    }
    // No wrapping: one line per paragraph.
    EXPECT_EQ(TextLayout::Build(U"brave new world", face, 0).lines.size(), 1u);
}

class TextTest : public UiTest {
protected:
    Text* MakeText(const std::string& s, glm::vec2 size) {
        Text* text = Element("Label", canvas, {0, 0}, size)->AddComponent<Text>();
        text->SetText(s);
        return text;
    }
    static Rect Bounds(const UiMesh& mesh) {
        // Starts inside out, so that the first vertex sets both corners. A mesh without vertices
        // would come back as that inverted rect.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return Rect::MinMax(lo, hi);
    }
};

TEST_F(TextTest, OneQuadPerVisibleGlyphFromTheSharedAtlas) {
    Text* text = MakeText("Hello, world", {400, 60});
    test.Step();
    const UiDrawList& list = canvas->GetComponent<Canvas>()->drawList();
    // Twelve characters less the space, four corners each.
    EXPECT_EQ(list.vertices.size(), 11u * 4);  // the space draws nothing
    // All glyphs come from one atlas, so the whole text is a single draw.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].alphaMask);
    EXPECT_EQ(list.commands[0].texture, text->mainTexture());
    // Changing the string to letters already in the atlas rasterises nothing new.
    FontFace& face = text->font()->Face(text->fontSize());
    const std::size_t glyphs = face.glyphCount();
    text->SetText("world, Hello");
    test.Step();
    EXPECT_EQ(face.glyphCount(), glyphs);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
    // The rect is centred on its pivot, so its edges are at x = -150 and 150 and at y = -100 and
    // 100, with y pointing up.
    Text* text = MakeText("Mid", {300, 200});
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},  {TextAnchor::UpperCenter, 1, 0},
                          {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        // GetMesh lays the text out afresh with the new alignment, without a step. Bounds then
        // measures the letters drawn, not the line's full height, which is why the checks leave
        // some slack.
        const Rect ink = Bounds(text->GetMesh(1.0f));
        const float slack = 6;  // side bearings and the space between ascent and cap height
        if (c.column == 0) {
            EXPECT_NEAR(ink.x, -150, slack);
        } else if (c.column == 1) {
            EXPECT_NEAR(ink.center().x, 0, slack);
        } else {
            EXPECT_NEAR(ink.xMax(), 150, slack);
        }
        const float inkTop = ink.yMax(), inkBottom = ink.y;
        if (c.row == 0) {
            EXPECT_LT(inkTop, 100);
            EXPECT_GT(inkTop, 100 - 20);
        } else if (c.row == 1) {
            EXPECT_NEAR((inkTop + inkBottom) / 2, 0, 10);
        } else {
            EXPECT_GT(inkBottom, -100);
            EXPECT_LT(inkBottom, -100 + 20);
        }
    }
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFitAndBestFitShrinks) {
    Text* text = MakeText("one\ntwo\nthree", {300, 0});
    FontFace& face = text->font()->Face(32);
    // The height depends on the font, so the box is created flat and sized afterwards to hold two
    // lines and 2 units more, too little for a third.
    const float twoLines = TextLayout::BlockHeight(face, 2, 1.0f);
    RT(text->gameObject())->SetSizeDelta({300, twoLines + 2});
    // The line count describes the last mesh built, so GetMesh has to run before each check.
    text->GetMesh(1.0f);
    EXPECT_EQ(text->renderedLineCount(), 2);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    text->GetMesh(1.0f);
    EXPECT_EQ(text->renderedLineCount(), 3);

    text->SetText("A long sentence that needs several lines here");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(60);
    RT(text->gameObject())->SetSizeDelta({200, 80});
    text->GetMesh(1.0f);
    const int fitted = text->renderedFontSize();
    EXPECT_GT(fitted, 8);
    EXPECT_LT(fitted, 60);
    FontFace& fittedFace = text->font()->Face(fitted);
    // Repeats the layout at the chosen size, independently of the component, to prove that the
    // wrapped lines fit into 200x80. The half unit absorbs rounding.
    const TextLayout layout = TextLayout::Build(DecodeUtf8(text->text()), fittedFace, 200);
    EXPECT_LE(TextLayout::BlockHeight(fittedFace, layout.lines.size(), 1), 80.5f);
    // One size up does not fit.
    FontFace& bigger = text->font()->Face(fitted + 1);
    const TextLayout over = TextLayout::Build(DecodeUtf8(text->text()), bigger, 200);
    // Together with the check above this pins the result to the largest size that fits: one more
    // is too tall or too wide.
    EXPECT_TRUE(TextLayout::BlockHeight(bigger, over.lines.size(), 1) > 80.5f ||
                over.width > 200.5f);
}

TEST_F(TextTest, ScaledCanvasesRasteriseLargerOnWholePixels) {
    Screen::SetSize(1080, 1920);
    canvas->AddComponent<CanvasScaler>();       // scale 2
    Text* text = MakeText("Crisp", {301, 61});  // odd sizes put the rect edge on half units
    test.Step();
    // Size 32 at scale 2 is drawn at 64, not drawn at 32 and enlarged.
    EXPECT_EQ(text->mainTexture(), text->font()->Face(64).atlas().get());
    for (const UiVertex& v : canvas->GetComponent<Canvas>()->drawList().vertices) {
        // Corners on whole pixels keep the texture from being blurred across two of them.
        EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_FLOAT_EQ(v.position.y, std::round(v.position.y));
    }
    // Measured at the raster size, reported in canvas units: about the unscaled width.
    const float unscaled = TextLayout::Build(U"Crisp", text->font()->Face(32), 0).width;
    EXPECT_FLOAT_EQ(text->preferredWidth(),
                    TextLayout::Build(U"Crisp", text->font()->Face(64), 0).width / 2);
    // Widths at size 64 need not be exactly double those at 32, so only closeness within 5 % is
    // asked.
    EXPECT_NEAR(text->preferredWidth(), unscaled, 0.05f * unscaled);
}

TEST_F(TextTest, EndOfTextFollowsTheLastCharacter) {
    Text* text = MakeText("", {300, 60});
    // The end position belongs to the last mesh built, so GetMesh runs before each reading. With
    // no text it is where the first letter would start, at the left edge.
    text->GetMesh(1.0f);
    const glm::vec2 empty = text->endOfTextPosition();
    EXPECT_FLOAT_EQ(empty.x, -150);
    text->SetText("42");
    text->GetMesh(1.0f);
    FontFace& face = text->font()->Face(32);
    EXPECT_NEAR(text->endOfTextPosition().x, -150 + face.Advance(U'4') + face.Advance(U'2'), 1.5f);
    // The height is the same as for empty text, so whatever is placed at the end of the text does
    // not jump when typing starts.
    EXPECT_FLOAT_EQ(text->endOfTextPosition().y, empty.y);
}

}  // namespace
