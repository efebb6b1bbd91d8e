/*
 * Checks the string tables in the source tree against the language catalogue, the English built
 * into the game and the game's own fonts. ReadTable feeds both tests: the first compares files,
 * keys and placeholders, the second shapes each text and looks for glyphs the fonts lack.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "content/config/Catalogues.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Font.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/Utf8.h"
#include "game/core/Localization.h"

namespace {

const std::filesystem::path kStrings =
    std::filesystem::path(SHINEBOX_SOURCE_DIR) / "content" / "strings";

// Binary mode keeps the bytes as they are on disk, which the exact comparison with the built-in
// English relies on. A file that cannot be opened gives nullopt, unlike an empty one.
std::optional<std::string> ReadTable(const std::string& code) {
    std::ifstream file(kStrings / (code + ".json"), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The "{0}"-style placeholders of a text, as a sorted multiset.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    // Only digits between braces count: "{0} of {1}" gives {0} and {1}, while "{}" and "{name}"
    // are passed over. The search resumes one character after each opening brace, so "{{0}" still
    // yields {0}.
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close != std::string::npos && close > open + 1 &&
            text.find_first_not_of("0123456789", open + 1) == close) {
            found.insert(text.substr(open, close - open + 1));
        }
    }
    return found;
}

// A table may leave English keys out, but may not add its own.
TEST(StringTables, EveryLanguageHasATableWithOnlyEnglishKeysAndTheirPlaceholders) {
    const std::optional<std::string> englishFile = ReadTable("en");
    ASSERT_TRUE(englishFile);
    EXPECT_EQ(*englishFile, std::string(Halvek::Localization::BuiltInEnglish()))
        << "the built-in English is content/strings/en.json";
    const Engine::Json::Document englishDoc = Engine::Json::Parse(*englishFile, 1);
    const Engine::Json::Node english = englishDoc.Root();

    std::set<std::string> listed;
    for (const LanguageInfo& info : Content::LanguageCatalogue()->listLanguage) {
        const std::string code = LanguageCode(info);
        SCOPED_TRACE(code);
        listed.insert(code);
        const std::optional<std::string> text = ReadTable(code);
        ASSERT_TRUE(text) << "no content/strings/" << code << ".json";
        const Engine::Json::Document doc = Engine::Json::Parse(*text, 1);
        const Engine::Json::Node table = doc.Root();
        ASSERT_EQ(table.kind(), Engine::Json::Kind::Object);
        std::set<std::string> seen;
        for (std::size_t i = 0; i < table.MemberCount(); ++i) {
            const std::string& key = table.MemberName(i);
            // The parsed document is walked member by member, so a key written twice turns up
            // twice and the second insert fails.
            EXPECT_TRUE(seen.insert(key).second) << key << " is written twice";
            ASSERT_EQ(table.MemberValue(i).kind(), Engine::Json::Kind::String) << key;
            const std::optional<Engine::Json::Node> source = english.Member(key);
            if (!source) {
                ADD_FAILURE() << key << " is not an English key";
                continue;
            }
            const std::string value = table.MemberValue(i).AsString();
            EXPECT_FALSE(value.empty()) << key;
            // Order is free but number is not: for an English "{0} of {1}", a translation with {1}
            // before {0} passes, and one that drops or repeats either fails.
            EXPECT_EQ(Placeholders(value), Placeholders(source->AsString())) << key;
        }
    }
    // The reverse check: the loop above finds languages without a file, this one finds files
    // without a language. Each entry of the folder is judged by its stem, so en.json needs English
    // in the catalogue as well.
    for (const auto& entry : std::filesystem::directory_iterator(kStrings)) {
        EXPECT_EQ(listed.count(entry.path().stem().string()), 1u)
            << entry.path().filename() << " is not a language of the list";
    }
}

// Every text of every table draws from the game's own fonts without a missing-glyph box, in
// the regional forms of its language (the fonts are cut from these tables at build time).
TEST(StringTables, EveryTextDrawsWithoutAMissingGlyph) {
    // With system fonts on, one of them could supply a glyph that the game's own fonts lack and
    // hide the gap.
    Engine::UI::Font::UseSystemFonts(false);
    for (const LanguageInfo& info : Content::LanguageCatalogue()->listLanguage) {
        const std::string code = LanguageCode(info);
        SCOPED_TRACE(code);
        const std::optional<std::string> text = ReadTable(code);
        ASSERT_TRUE(text);
        const Engine::Json::Document doc = Engine::Json::Parse(*text, 1);
        const Engine::Json::Node table = doc.Root();
        // The language is set before the face is fetched and the texts are shaped, so that they
        // are drawn in its forms.
        Engine::UI::Font::SetLanguage(code);
        Engine::UI::FontFace& face = Engine::UI::Font::Default()->Face(30);
        for (std::size_t i = 0; i < table.MemberCount(); ++i) {
            const std::string value = table.MemberValue(i).AsString();
            const Engine::UI::ShapedText shaped =
                Engine::UI::ShapedText::Shape(Engine::UI::DecodeUtf8(value), face);
            for (const auto& glyph : shaped.glyphs) {
                // Glyph 0 is the font's missing-glyph entry. One failure per text is enough, hence
                // the break.
                if (glyph.glyph == 0) {
                    ADD_FAILURE() << table.MemberName(i) << ": \"" << value
                                  << "\" draws a missing-glyph box";
                    break;
                }
            }
        }
    }
    // Both settings are static and would otherwise carry over into later tests of the same
    // process.
    Engine::UI::Font::SetLanguage("");
    Engine::UI::Font::UseSystemFonts(true);
}

}  // namespace
