/*
 * Runs the game's real screens on a marked copy of the English table and reports each shown text
 * that did not pass through it. The fixture installs the marked table as French and selects it;
 * the test then walks the level screen and a list of pushed screens, collecting strays after each
 * has had time to settle.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/canvas/GamePlayFixture.h"
#include "content/config/Catalogues.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Text.h"
#include "game/config/LanguageManager.h"
#include "game/core/Localization.h"

namespace {

// Every text the game shows on its screens comes from the string tables: with a language whose
// table writes each English text between « and », a shown text outside them was written in
// the code (numbers, amounts, language names and the version line excepted).
class ShownTexts : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        // The reader is installed before French is chosen, so that the choice finds the marked
        // table. Other codes get no table from it.
        Halvek::Localization::SetTableReader(
            [](const std::string& code) -> std::optional<std::string> {
                if (code != "fr") {
                    return std::nullopt;
                }
                const Engine::Json::Document english =
                    Engine::Json::Parse(Halvek::Localization::BuiltInEnglish(), 1);
                const Engine::Json::Node root = english.Root();
                std::string table = "{";
                for (std::size_t i = 0; i < root.MemberCount(); ++i) {
                    // A comma goes before each member but the first, so {"A":"B","C":"D"} becomes
                    // {"A":"«B»","C":"«D»"}. Quote is applied after the marks are added, which
                    // keeps keys and values valid JSON.
                    table += (i ? "," : "") + Engine::Json::Quote(root.MemberName(i)) + ":" +
                             Engine::Json::Quote("«" + root.MemberValue(i).AsString() + "»");
                }
                return table + "}";
            });
        LanguageManager::Choose(LanguageManager::IndexOf("fr"), nullptr);
        // Without the marked table in use, ordinary texts would all be reported as strays, so the
        // set-up stops here.
        ASSERT_EQ(Halvek::Localization::Code(), "fr");
        for (const LanguageInfo& info : Content::LanguageCatalogue()->listLanguage) {
            languageNames.insert(info.language);
        }
    }
    // Localization is static state, so the marked table must not reach the next test.
    void TearDown() override { Halvek::Localization::Reset(); }

    bool FromTheTables(const std::string& text) const {
        if (text.empty() || languageNames.count(text) || text.rfind("V ", 0) == 0) {
            return true;
        }
        // The mark may stand anywhere, as a table text can have a number joined to it.
        if (text.find("«") != std::string::npos) {
            return true;
        }
        // Numbers, amounts ("1.5K", "+200", "x3"), times and percentages have no words.
        std::size_t letters = 0;
        for (char c : text) {
            letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }
        // One letter is accepted only in an amount's place: "1.5K" and "x3" pass, while "OK" has
        // two letters and "5s" ends in none of the suffixes.
        const bool amount = letters == 1 && (text.back() == 'K' || text.back() == 'M' ||
                                             text.back() == 'B' || text.front() == 'x');
        return letters == 0 || amount;
    }

    // The shown texts that are not from the tables, named by their object.
    std::vector<std::string> Strays() const {
        std::vector<std::string> strays;
        for (const Engine::UI::Text* text : Engine::FindObjectsOfType<Engine::UI::Text>()) {
            if (!FromTheTables(text->text())) {
                strays.push_back(text->gameObject()->name() + ": \"" + text->text() + "\"");
            }
        }
        return strays;
    }

    std::set<std::string> languageNames;
};

TEST_F(ShownTexts, EveryScreenShowsOnlyTheTablesTexts) {
    using Halvek::UIManager::UIArgs;
    struct Screen {
        eUIName name;
        UIArgs args;
    };
    const std::vector<Screen> screens = {
        {eUIName::Setting, {true}},      {eUIName::Setting, {false}}, {eUIName::SpinPopup, {}},
        {eUIName::DailyRewardPopup, {}}, {eUIName::SkinPopup, {}},    {eUIName::MoreCoin, {}},
        {eUIName::WinPopup, {3}},        {eUIName::HomeMenu, {true}},
    };
    // The level screen is checked before anything is pushed over it. ADD_FAILURE lets the run go
    // on, so one run lists every stray.
    for (const std::string& stray : Strays()) {
        ADD_FAILURE() << "the level screen shows " << stray
                      << ", not a text of content/strings/en.json";
    }
    for (const Screen& screen : screens) {
        SCOPED_TRACE(ToString(screen.name));
        Halvek::UIManager::BaseUI* shown =
            CanvasManager::Instance()->Push(screen.name, screen.args);
        ASSERT_NE(shown, nullptr);
        test.RunFor(0.6);
        for (const std::string& stray : Strays()) {
            ADD_FAILURE() << "shows " << stray << ", not a text of content/strings/en.json";
        }
        shown->Pop();
        // Time passes after the pop too, so that a closing screen's texts are not blamed on the
        // next one.
        test.RunFor(0.6);
    }
}

}  // namespace
