#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayLanguage.h"
#include "app/SaveFiles.h"
#include "content/canvas/GamePlayFixture.h"
#include "engine/Testing/UiInput.h"
#include "game/core/Localization.h"
#include "game/rewards/SettingPopup.h"

namespace {

using Shinebox::LanguageBot;

// The settings popup at home, led by the language bot with the finger of the tests.
class LanguageBotTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        Halvek::Localization::SetTableReader(
            [this](const std::string& code) { return Table(code); });
        popup = CanvasManager::Instance()->Push<SettingPopup>(eUIName::Setting, {true});
        ASSERT_NE(popup, nullptr);
        test.RunFor(0.5);
    }
    void TearDown() override { Halvek::Localization::Reset(); }

    virtual std::optional<std::string> Table(const std::string& code) {
        std::ifstream file(std::string(SHINEBOX_SOURCE_DIR) + "/content/strings/" + code + ".json");
        std::ostringstream text;
        text << file.rdbuf();
        return file ? std::optional<std::string>(text.str()) : std::nullopt;
    }

    // Runs the bot over the popup, one press every half second, until it is done.
    void Run(std::uint32_t seed) {
        LanguageBot bot({[this](Engine::GameObject* element, const std::string&) {
                             if (!element->activeInHierarchy()) {
                                 return false;
                             }
                             Engine::Testing::Click(test, element);
                             return true;
                         },
                         [this] {
                             return std::optional<Shinebox::SaveFiles>(
                                 Shinebox::SaveFiles(test.dataFolder(), "test-device-0001"));
                         },
                         [this](std::string why) { failures.push_back(std::move(why)); }},
                        seed);
        for (int step = 0; step < 12 && bot.Step(*popup); ++step) {
            test.RunFor(0.5);
        }
        ASSERT_TRUE(bot.done());
        switches = bot.switches();
    }

    SettingPopup* popup = nullptr;
    std::vector<std::string> failures;
    int switches = 0;
};

TEST_F(LanguageBotTest, SwitchesThroughTheListAndFindsTheSavesAndTextsFollowing) {
    // Seed 1 goes back to English after its switch, seed 2 plays on in its language.
    for (std::uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        failures.clear();
        const int before = data->CurrenLanguage();
        Run(seed);
        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_EQ(switches, seed == 1 ? 2 : 1);
        EXPECT_EQ(data->CurrenLanguage() == before, seed == 1);
        EXPECT_TRUE(popup->content->activeInHierarchy()) << "the list page is closed again";
    }
}

// A language whose table repeats the English texts: the switch saves, but nothing visible
// changes, and the bot says so.
class LanguageBotUnchangedTextTest : public LanguageBotTest {
protected:
    std::optional<std::string> Table(const std::string& code) override {
        return code == "en" ? LanguageBotTest::Table(code)
                            : std::optional<std::string>(LanguageBotTest::Table("en"));
    }
};

TEST_F(LanguageBotUnchangedTextTest, ReportsThatNoTextChanged) {
    Run(2);
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures.front().find("no text of the list changed"), std::string::npos)
        << failures.front();
}

}  // namespace
