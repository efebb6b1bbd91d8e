#include <cmath>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Texture.h"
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
    EXPECT_EQ(font->path().filename(), "Quicksand-Bold.woff2");  // the built-in cut
    EXPECT_EQ(Font::Load("quicksand", "bold"), font);            // cached
    FontFace& face = font->Face(32);
    EXPECT_GT(face.ascent(), 0);
    EXPECT_LT(face.descent(), 0);
    EXPECT_GE(face.lineHeight(), face.ascent() - face.descent());
    try {
        Font::Load("No Such Family At All");
        FAIL() << "expected a FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("'No Such Family At All'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("install"), std::string::npos);
    }
}

TEST(FontTest, GlyphsAreRasterisedOnceIntoTheAtlas) {
    FontFace& face = Font::Default()->Face(27);
    const std::size_t before = face.glyphCount();
    const Glyph& a = face.GetGlyph(U'g');
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    EXPECT_LT(a.bearingY, a.height);  // descends below the baseline
    EXPECT_EQ(&face.GetGlyph(U'g'), &a);
    EXPECT_EQ(face.glyphCount(), before + 1);
    EXPECT_EQ(face.GetGlyph(U' ').width, 0);
    EXPECT_GT(face.GetGlyph(U' ').advance, 0);
    // The atlas holds the glyph's coverage where the glyph says, one byte a pixel.
    const auto& atlas = face.atlas();
    ASSERT_EQ(atlas->width(), face.atlasWidth());
    ASSERT_EQ(atlas->format(), Engine::TextureFormat::Alpha8);
    ASSERT_EQ(atlas->pixels().size(),
              static_cast<std::size_t>(atlas->width()) * static_cast<std::size_t>(atlas->height()));
    int ink = 0;
    for (int y = a.atlasY; y < a.atlasY + a.height; ++y) {
        for (int x = a.atlasX; x < a.atlasX + a.width; ++x) {
            ink += atlas->pixels()[static_cast<std::size_t>(y) * atlas->width() + x] > 0;
        }
    }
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

TEST(FontTest, AFullAtlasStartsAfreshAndFacesRasteriseAgain) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    FontFace& small = Font::Default()->Face(20);
    small.GetGlyph(U'x');
    FontFace& huge = Font::Default()->Face(512);
    const std::uint64_t epoch = atlas.epoch();
    for (char32_t c = U'A'; c <= U'z' && atlas.epoch() == epoch; ++c) {
        huge.GetGlyph(c);
    }
    ASSERT_GT(atlas.epoch(), epoch) << "the atlas never filled";
    EXPECT_EQ(atlas.height(), 4096);
    // A face's glyphs from before are placed again, inside the fresh atlas.
    const Glyph& x = small.GetGlyph(U'x');
    EXPECT_EQ(small.glyphCount(), 1u);
    EXPECT_GT(x.width, 0);
    EXPECT_LE(x.atlasY + x.height, atlas.height());
    int ink = 0;
    const auto& pixels = atlas.texture()->pixels();
    for (int y = x.atlasY; y < x.atlasY + x.height; ++y) {
        for (int col = x.atlasX; col < x.atlasX + x.width; ++col) {
            ink += pixels[static_cast<std::size_t>(y) * atlas.width() + col] > 0;
        }
    }
    EXPECT_GT(ink, x.width * x.height / 5);
}

TEST(FontTest, EveryScriptDrawsFromTheGameFontsAlone) {
    // The language names of the catalogue are always in the built-in fonts; no system font helps.
    Font::UseSystemFonts(false);
    FontFace& face = Font::Default()->Face(30);
    struct Case {
        std::u32string word;
        const char* family;  // of the face that draws its letters
    };
    const Case cases[] = {
        {U"Fran\u00E7ais T\u00FCrk\u00E7e", "Quicksand"},
        {U"Ti\u1EBFng Vi\u1EC7t", "Quicksand"},
        {U"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", "Comfortaa"},
        {U"\u65E5\u672C\u8A9E", "Noto Sans CJK JP"},
        {U"\uD55C\uAD6D\uC5B4", "Noto Sans CJK JP"},  // any regional face has Hangul
        {U"\u4E2D\u6587", "Noto Sans CJK JP"},
        {U"\u0E44\u0E17\u0E22", "Noto Sans Thai"},
        {U"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", "Noto Sans Arabic"},
        {U"\u0939\u093F\u0928\u094D\u0926\u0940", "Noto Sans Devanagari"},
    };
    for (const Case& c : cases) {
        const ShapedText shaped = ShapedText::Shape(c.word, face);
        ASSERT_FALSE(shaped.glyphs.empty());
        int ink = 0;
        for (const auto& g : shaped.glyphs) {
            EXPECT_NE(g.glyph, 0u) << "missing-glyph box in " << c.family;
            if (shaped.text[g.cluster] != U' ') {
                EXPECT_EQ(g.face->font().family(), c.family);
            }
            ink += g.face->GlyphAt(g.glyph).width > 0 ? 1 : 0;
        }
        EXPECT_GT(ink, 0);
    }
    // The Chinese characters take the language's regional forms.
    Font::SetLanguage("zh");
    EXPECT_EQ(Font::FallbackFor(U'\u8A9E')->family(), "Noto Sans CJK SC");
    Font::SetLanguage("ko");
    EXPECT_EQ(Font::FallbackFor(U'\u8A9E')->family(), "Noto Sans CJK KR");
    Font::SetLanguage("");
    Font::UseSystemFonts(true);
}

TEST(TextLayoutTest, JapaneseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    FontFace& face = Font::Default()->Face(20);
    // 日本語日本語。日本 at the width of six characters: 。 may not start a line, so 語 goes
    // down with it.
    const std::u32string text = U"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E\u3002\u65E5\u672C";
    const float six = TextLayout::Build(text.substr(0, 6), face, 0).width;
    const TextLayout layout = TextLayout::Build(text, face, six + 1);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].count, 5u);
    EXPECT_EQ(layout.glyphs[layout.lines[1].first].cluster, 5u);
    // With spaces as well, it breaks where the line is full, not at the last space.
    const std::u32string mixed = U"OK \u65E5\u672C\u8A9E\u65E5\u672C\u8A9E\u65E5\u672C";
    const float okAndFive = TextLayout::Build(mixed.substr(0, 8), face, 0).width;
    const TextLayout wrapped = TextLayout::Build(mixed, face, okAndFive + 1);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.glyphs[wrapped.lines[1].first].cluster, 8u);
}

TEST(TextShapingTest, ArabicJoinsAndReadsRightToLeftWithItsNumbersLeftToRight) {
    FontFace& face = Font::Default()->Face(30);
    const std::u32string word = U"\u0627\u0644\u0639\u0631\u0628\u064A\u0629";
    // Joined forms, not the letters on their own.
    const ShapedText joined = ShapedText::Shape(word, face);
    int differing = 0;
    for (const auto& g : joined.glyphs) {
        const ShapedText alone = ShapedText::Shape(std::u32string(1, word[g.cluster]), face);
        ASSERT_EQ(alone.glyphs.size(), 1u);
        differing += alone.glyphs[0].glyph != g.glyph ? 1 : 0;
    }
    EXPECT_GE(differing, 4);
    // "<word> 12": the word stands right of the number, read from the right; the number reads
    // left to right.
    const TextLayout layout = TextLayout::Build(word + U" 12", face, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft);
    std::vector<std::uint32_t> clusters;
    float previousX = -1e9f;
    for (const auto& placed : layout.glyphs) {
        EXPECT_GE(placed.x, previousX - 0.01f);  // laid out left to right
        previousX = placed.x;
        if (!clusters.empty() && clusters.back() == placed.cluster) {
            continue;
        }
        clusters.push_back(placed.cluster);
    }
    ASSERT_GE(clusters.size(), 4u);
    EXPECT_EQ(clusters[0], 8u);  // '1'
    EXPECT_EQ(clusters[1], 9u);  // '2'
    for (std::size_t i = 3; i < clusters.size(); ++i) {
        EXPECT_LT(clusters[i], clusters[i - 1]);  // the word, from its end on the left
    }
    EXPECT_EQ(clusters.back(), 0u);
}

TEST(TextShapingTest, DevanagariReordersVowelSignsAndJoinsConsonantsOverTheVirama) {
    FontFace& face = Font::Default()->Face(30);
    auto glyphOf = [&](char32_t c) {
        const ShapedText alone = ShapedText::Shape(std::u32string(1, c), face);
        return alone.glyphs.empty() ? 0u : alone.glyphs[0].glyph;
    };
    // ह ि न ् द ी: the vowel sign i is drawn before ह in one cluster with it, and न with the
    // virama is one cluster drawn as the half form of न, joined to द.
    const ShapedText shaped = ShapedText::Shape(U"\u0939\u093F\u0928\u094D\u0926\u0940", face);
    ASSERT_GE(shaped.glyphs.size(), 3u);
    EXPECT_FALSE(shaped.clusterStarts[1]);
    EXPECT_FALSE(shaped.clusterStarts[3]);
    EXPECT_EQ(shaped.glyphs[0].cluster, 0u);
    EXPECT_EQ(shaped.glyphs[1].cluster, 0u);
    EXPECT_NE(shaped.glyphs[0].glyph, glyphOf(U'\u0939'));
    EXPECT_EQ(shaped.glyphs[1].glyph, glyphOf(U'\u0939'));
    const std::uint32_t virama = glyphOf(U'\u094D');
    for (const auto& g : shaped.glyphs) {
        EXPECT_NE(g.glyph, virama);
        if (g.cluster == 2) {
            EXPECT_NE(g.glyph, glyphOf(U'\u0928'));  // the half form
        }
    }
}

TEST(TextShapingTest, ThaiMarksStackOnTheirLetterWithoutAdvancing) {
    // The whole face from its package, so the word needs no table of the game.
    const auto thai = Font::FromFile("/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf");
    FontFace& face = thai->Face(40);
    // ที่: tho thahan, the vowel sara ii above it, the tone mai ek above the vowel.
    const ShapedText shaped = ShapedText::Shape(U"\u0E17\u0E35\u0E48", face);
    ASSERT_EQ(shaped.glyphs.size(), 3u);
    for (const auto& g : shaped.glyphs) {
        EXPECT_NE(g.glyph, 0u);
        EXPECT_EQ(g.cluster, 0u);  // one cluster: a line never breaks inside it
    }
    EXPECT_GT(shaped.glyphs[0].advance, 10.0f);
    EXPECT_EQ(shaped.glyphs[1].advance, 0.0f);
    EXPECT_EQ(shaped.glyphs[2].advance, 0.0f);
    // The tone mark stands higher than it would on a letter without the vowel.
    const ShapedText bare = ShapedText::Shape(U"\u0E17\u0E48", face);
    ASSERT_EQ(bare.glyphs.size(), 2u);
    const float stacked = shaped.glyphs[2].offsetY + face.GlyphAt(shaped.glyphs[2].glyph).bearingY;
    const float single = bare.glyphs[1].offsetY + face.GlyphAt(bare.glyphs[1].glyph).bearingY;
    EXPECT_GT(stacked, single + 2.0f);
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

TEST_F(TextTest, RightToLeftParagraphsStartAtTheRightEdge) {
    // "العربية\nEnglish", aligned to the start: the Arabic line at the right, the English one at
    // the left.
    Text* text = MakeText("\u0627\u0644\u0639\u0631\u0628\u064A\u0629\nEnglish", {400, 200});
    const UiMesh& mesh = text->GetMesh(1.0f);
    ASSERT_EQ(text->renderedLineCount(), 2);
    float arabicRight = -1e9f, englishLeft = 1e9f;
    const float firstBaselineBelow = 100 - 40;  // the first line's glyphs are above this
    for (const UiVertex& v : mesh.vertices) {
        if (v.position.y > firstBaselineBelow) {
            arabicRight = std::max(arabicRight, v.position.x);
        } else {
            englishLeft = std::min(englishLeft, v.position.x);
        }
    }
    EXPECT_NEAR(arabicRight, 200, 6);
    EXPECT_NEAR(englishLeft, -200, 6);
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
