/*
 * Exercises the lookup of texts by key, with English as the fallback, and the filling of
 * placeholders. The fixture gives Localization a reader that serves tables from a map and counts
 * the reads, so a test fills the map before its first Use of that code: later calls do not read
 * again, whether the first one worked or failed. English needs no entry in the map. Captured log
 * lines show that a problem is reported once and not at each lookup.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "game/core/Localization.h"

namespace {

using Halvek::Localization;

// Tables served from memory; counts how often each code was read.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::SetTableReader([this](const std::string& code) -> std::optional<std::string> {
            // Counted before the search, so asking for a table that is not there counts too; the
            // "de" case below relies on that.
            ++reads[code];
            const auto found = tables.find(code);
            if (found == tables.end()) {
                return std::nullopt;
            }
            return found->second;
        });
    }
    // The reader points at this fixture while the language state is static, so it has to be
    // cleared before the fixture is gone.
    void TearDown() override { Localization::Reset(); }

    int Lines(Engine::LogLevel level, std::string_view fragment) const {
        int count = 0;
        for (const Engine::LogLine& line : log.Lines()) {
            count += line.level == level && line.text.find(fragment) != std::string::npos;
        }
        return count;
    }

    std::map<std::string, std::string> tables;
    std::map<std::string, int> reads;
    Engine::LogCapture log;
};

TEST_F(LocalizationTest, ALanguageShowsItsTextsAndEnglishWhereItLacksOneLoggedOncePerKey) {
    tables["fr"] = R"({"settings.title": "RÉGLAGES"})";
    ASSERT_EQ(Localization::Text("settings.title"), "SETTINGS");
    ASSERT_TRUE(Localization::Use("fr"));
    EXPECT_EQ(Localization::Code(), "fr");
    EXPECT_EQ(Localization::Text("settings.title"), "RÉGLAGES");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Localization::Text("settings.music"), "Music");
    }
    EXPECT_EQ(Lines(Engine::LogLevel::Warning, "\"settings.music\" has no fr text"), 1);

    // Back and forth: the table is read once.
    ASSERT_TRUE(Localization::Use("en"));
    EXPECT_EQ(Localization::Text("settings.title"), "SETTINGS");
    ASSERT_TRUE(Localization::Use("fr"));
    EXPECT_EQ(Localization::Text("settings.title"), "RÉGLAGES");
    EXPECT_EQ(reads["fr"], 1);
    // Falling back to English is logged as a warning, so a partly translated table must leave no
    // errors.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LocalizationTest, AKeyNoTableHasShowsItselfWithOneError) {
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Localization::Text("shop.no_such_text"), "shop.no_such_text");
    }
    EXPECT_EQ(Lines(Engine::LogLevel::Error, "no text for \"shop.no_such_text\""), 1);
    EXPECT_FALSE(Localization::HasKey("shop.no_such_text"));
    EXPECT_TRUE(Localization::HasKey("settings.title"));
}

TEST_F(LocalizationTest, AMissingOrDamagedTableLeavesTheGameInEnglishWithOneClearError) {
    struct Case {
        const char* code;
        std::optional<std::string> text;
        const char* error;
    };
    // Each row fails differently: no table, a missing closing brace, an array at the top level, a
    // nested object where a text belongs, and bytes that are not valid UTF-8.
    const std::vector<Case> cases = {
        {"de", std::nullopt, "no table for the language \"de\""},
        {"es", std::string(R"({"settings.title": "AJUSTES")"), "es.json is damaged"},
        {"it", std::string(R"(["IMPOSTAZIONI"])"), "it.json is damaged"},
        {"pt", std::string(R"({"settings": {"title": "AJUSTES"}})"), "pt.json is damaged"},
        {"ru", std::string("{\"settings.title\": \"\xff\xfe\"}"), "ru.json is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.text) {
            tables[c.code] = *c.text;
        }
        ASSERT_TRUE(Localization::Use("en"));
        EXPECT_FALSE(Localization::Use(c.code));
        // The repeated call must fail from the remembered result, which is why one error line and
        // one read are expected below.
        EXPECT_FALSE(Localization::Use(c.code));
        EXPECT_EQ(Localization::Code(), "en");
        EXPECT_EQ(Localization::Text("settings.title"), "SETTINGS");
        EXPECT_EQ(Lines(Engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(reads[c.code], 1) << "a failed table is not read again";
    }
}

TEST_F(LocalizationTest, OnlyLanguageCodesNameATable) {
    // A code becomes part of a file name such as es.json, so a slash, a dot, a space or capitals
    // must be refused before the reader is asked.
    for (const char* code : {"../en", "FR", "", "fr.json", "f r"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Localization::Use(code));
        EXPECT_EQ(Localization::Code(), "en");
    }
    EXPECT_TRUE(reads.empty()) << "nothing is read for a malformed code";
}

TEST_F(LocalizationTest, ATextThatIsNotAStringIsLeftOutAndTheRestServes) {
    // Unlike the nested object in the "pt" case, a number costs only its own entry: Use still
    // succeeds and the music label comes from English.
    tables["tr"] = R"({"settings.title": "AYARLAR", "settings.music": 7})";
    ASSERT_TRUE(Localization::Use("tr"));
    EXPECT_EQ(Localization::Text("settings.title"), "AYARLAR");
    EXPECT_EQ(Localization::Text("settings.music"), "Music");
    EXPECT_EQ(Lines(Engine::LogLevel::Error, "\"settings.music\" is not a text"), 1);
}

TEST(LocalizationFormat, PlaceholdersTakeTheirArgumentsInAnyOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    };
    // An index without an argument stays as written, as {2} does with one argument, and so do
    // braces without a number. {10} must be read as one index: taking only its first digit would
    // pick argument 1.
    const std::vector<Case> cases = {
        {"LEVEL {0}", {"7"}, "LEVEL 7"},
        {"{1} / {0}", {"a", "b"}, "b / a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{0} and {2}", {"a"}, "a and {2}"},
        {"{} {x} {", {"a"}, "{} {x} {"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Localization::Substitute(c.text, c.args), c.expected);
    }
}

}  // namespace
