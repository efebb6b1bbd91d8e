/*
 * Opens the settings popup from home or from a level, works its controls as a player would, and
 * checks the save, the visible page and the texts. The main content gives way to the language list
 * or the options page and returns when that page's own close button is pressed. Tests that close
 * and reopen the popup check the other direction, from the saved values back to the controls.
 * String tables and stored options live outside the fixture, so the tests that depend on them
 * prepare them first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Platform/Input.h"
#include "engine/Storage/Prefs.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "game/Canvas/LocalizedText.h"
#include "game/core/Localization.h"
#include "game/rewards/LanguageItem.h"
#include "game/rewards/SettingPopup.h"

namespace {

class SettingPopupTest : public GamePlayFixture {
protected:
    SettingPopup* Open(bool fromHome) {
        // The argument in braces picks the layout: true gives the language row, false the replay
        // and home buttons.
        auto* popup = CanvasManager::Instance()->Push<SettingPopup>(eUIName::Setting, {fromHome});
        EXPECT_NE(popup, nullptr);
        test.RunFor(0.5);
        return popup;
    }

    bool Closed(SettingPopup* popup) {
        // Returns false after 120 steps without failing, so callers have to check it.
        return test.StepUntil([&] { return !popup->isShowing(); }, 120);
    }

    // Hidden parents count here, so a control on a page that is switched off is not shown,
    // whatever its own flag says.
    static bool Shown(Engine::Component* component) {
        return component->gameObject()->activeInHierarchy();
    }
    static bool Shown(Engine::GameObject* object) { return object->activeInHierarchy(); }

    // Drags the slider's handle past the left end of its track.
    void DragToLeftEnd(Engine::UI::Slider* slider) {
        const glm::vec2 handle =
            Engine::Testing::ScreenCenterOf(slider->handleRect()->gameObject());
        auto* rect = static_cast<Engine::UI::RectTransform*>(slider->transform());
        // The rect is in canvas units but the drag is in screen pixels. A track 400 units wide is
        // 400 * 0.5 = 200 pixels, so the drag is 240 pixels long and passes the left end from
        // anywhere on the track.
        const float width = rect->rect().width * ScreenScale();
        Engine::Testing::Drag(test, handle, handle - glm::vec2(width + 40.0f, 0.0f));
    }

    // Screen pixels per canvas unit (the canvas matches the screen's width, 1080 units).
    static float ScreenScale() { return 540.0f / 1080.0f; }
};

TEST_F(SettingPopupTest, AtHomeTheLanguageRowInALevelReplayAndHome) {
    SettingPopup* popup = Open(true);
    EXPECT_TRUE(Shown(popup->languageContent.Get()));
    EXPECT_FALSE(Shown(popup->replayButton.Get()));
    EXPECT_FALSE(Shown(popup->homeButton.Get()));
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix: "V 1" gives 0, while "Version" gives npos.
    EXPECT_EQ(popup->versionText->text().rfind("V ", 0), 0u);
    Engine::Testing::Click(test, popup->closeBtn->gameObject());
    ASSERT_TRUE(Closed(popup));

    popup = Open(false);
    EXPECT_FALSE(Shown(popup->languageContent.Get()));
    EXPECT_TRUE(Shown(popup->replayButton.Get()));
    EXPECT_TRUE(Shown(popup->homeButton.Get()));
    ExpectNoErrors();
}

TEST_F(SettingPopupTest, SoundAtZeroShowsItsOffPictureIsSavedAndComesBack) {
    SettingPopup* popup = Open(true);
    // The sound has to start at full volume, or the drag to zero would prove nothing.
    ASSERT_FLOAT_EQ(data->SoundFXVolume(), 1.0f);
    EXPECT_TRUE(Shown(popup->soundOn.Get()));
    DragToLeftEnd(popup->slSound.Get());
    EXPECT_FLOAT_EQ(popup->slSound->value(), 0.0f);
    EXPECT_FLOAT_EQ(data->SoundFXVolume(), 0.0f);
    EXPECT_FALSE(Shown(popup->soundOn.Get()));
    EXPECT_TRUE(Shown(popup->soundOff.Get()));
    EXPECT_TRUE(Shown(popup->musicOn.Get())) << "music untouched";

    Engine::Testing::Click(test, popup->vibrateToggle->gameObject());
    EXPECT_FALSE(data->Vibrate());
    EXPECT_TRUE(Shown(popup->vibrateOff.Get()));
    Engine::Testing::Click(test, popup->closeBtn->gameObject());
    ASSERT_TRUE(Closed(popup));

    // The second opening has to set the slider, the picture and the toggle from the save, with no
    // input from the player.
    popup = Open(true);
    EXPECT_FLOAT_EQ(popup->slSound->value(), 0.0f);
    EXPECT_TRUE(Shown(popup->soundOff.Get()));
    EXPECT_FALSE(popup->vibrateToggle->isOn());
}

TEST_F(SettingPopupTest, ChoosingALanguageInTheListMovesTheMarkInEveryEntry) {
    SettingPopup* popup = Open(true);
    Engine::Testing::Click(test, popup->openChooseLanguageButton->gameObject());
    ASSERT_TRUE(Shown(popup->chooseLanguageContent.Get()));
    EXPECT_FALSE(Shown(popup->content.Get()));
    // Entry 3 is used below, so at least four entries are needed.
    ASSERT_GT(popup->listLanguageItem.size(), 3u);
    EXPECT_TRUE(popup->listLanguageItem[0]->IsChecked());
    Engine::Testing::Click(test, popup->listLanguageItem[3]->gameObject());
    EXPECT_EQ(data->CurrenLanguage(), 3);
    for (std::size_t i = 0; i < popup->listLanguageItem.size(); ++i) {
        // An entry's index is the language number that is saved, so after the click on entry 3
        // that one alone may carry the mark.
        EXPECT_EQ(popup->listLanguageItem[i]->IsChecked(), i == 3) << i;
    }
    Engine::Testing::Click(test, popup->closeChooseLanguageButton->gameObject());
    EXPECT_TRUE(Shown(popup->content.Get()));
    EXPECT_EQ(popup->optionLanguage->value(), 3) << "the drop-down follows";
}

TEST_F(SettingPopupTest, ChoosingALanguageSwitchesTheOpenScreensTextsAtOnceAndBack) {
    Halvek::Localization::SetTableReader([](const std::string& code) -> std::optional<std::string> {
        std::ifstream file(std::string(SHINEBOX_SOURCE_DIR) + "/content/strings/" + code + ".json");
        std::ostringstream text;
        text << file.rdbuf();
        // Reading through rdbuf() leaves the state of file itself alone, so it still tells whether
        // the open worked. A missing table gives nullopt and not an empty string.
        return file ? std::optional<std::string>(text.str()) : std::nullopt;
    });
    SettingPopup* popup = Open(true);
    Engine::UI::Text* title = nullptr;
    for (auto* text : popup->gameObject()->GetComponentsInChildren<Engine::UI::Text>(true)) {
        const auto* localized = text->gameObject()->GetComponent<LocalizedText>();
        // The title is found by its key, because its text is what the language change replaces.
        if (localized && localized->key() == "settings.title") {
            title = text;
        }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "SETTINGS");

    Engine::Testing::Click(test, popup->openChooseLanguageButton->gameObject());
    Engine::Testing::Click(test, popup->listLanguageItem[1]->gameObject());  // Français
    EXPECT_EQ(title->text(), "RÉGLAGES") << "the hidden main page switched too";
    EXPECT_EQ(Engine::UI::Font::language(), "fr") << "the fonts follow the language";
    Engine::Testing::Click(test, popup->closeChooseLanguageButton->gameObject());
    test.Step();
    EXPECT_EQ(title->text(), "RÉGLAGES");
    // Every text of the open popup is a table's text or no key at all.
    for (auto* text : popup->gameObject()->GetComponentsInChildren<Engine::UI::Text>(true)) {
        // A key left on the screen, such as settings.title itself, would be found in the table,
        // while a translated text is not a key.
        EXPECT_FALSE(Halvek::Localization::HasKey(text->text())) << text->text();
    }

    // The drop-down is the second way to change the language and has to reach the save, the texts
    // and the fonts just as a click in the list does.
    popup->optionLanguage->SetValue(0);  // the drop-down, back to English
    EXPECT_EQ(data->CurrenLanguage(), 0);
    EXPECT_EQ(title->text(), "SETTINGS");
    EXPECT_EQ(Engine::UI::Font::language(), "en");
    ExpectNoErrors();
    // The table reader is set for the whole program and not for this fixture, so it is cleared for
    // the tests that run later.
    Halvek::Localization::Reset();
}

TEST_F(SettingPopupTest, TheBackKeyPressesTheCloseButtonOncePerPress) {
    SettingPopup* popup = Open(true);
    Engine::Input::KeyDown(Engine::KeyCode::Escape);
    test.Step(3);  // held
    ASSERT_TRUE(Closed(popup));
    // Still held: a popup shown now stays.
    popup = Open(true);
    // A popup that looked at the key's held state, and not at the moment it goes down, would close
    // during these steps.
    test.Step(10);
    EXPECT_TRUE(popup->isShowing());
    Engine::Input::KeyUp(Engine::KeyCode::Escape);
    // The release gets a step of its own, so that the next KeyDown counts as a fresh press.
    test.Step();
    Engine::Input::KeyDown(Engine::KeyCode::Escape);
    test.Step();
    Engine::Input::KeyUp(Engine::KeyCode::Escape);
    EXPECT_TRUE(Closed(popup));
}

TEST_F(SettingPopupTest, TheOptionsPageHasASwitchPerOptionOffUntilPressed) {
    // Clears stored options, so that each switch starts off whatever ran before.
    Engine::Prefs::DeleteAll();
    for (const bool fromHome : {true, false}) {
        SCOPED_TRACE(fromHome ? "from home" : "in a level");
        SettingPopup* popup = Open(fromHome);
        ASSERT_TRUE(Shown(popup->openOptionsButton.Get()));
        EXPECT_FALSE(Shown(popup->optionsContent.Get()));
        Engine::Testing::Click(test, popup->openOptionsButton->gameObject());
        ASSERT_TRUE(Shown(popup->optionsContent.Get()));
        EXPECT_FALSE(Shown(popup->content.Get()));
        // The loop indexes kAll by the switch's position, so the sizes have to match first. The
        // switches must also come in the order of kAll.
        ASSERT_EQ(popup->optionSwitches.size(), PlayerOptions::kAll.size());
        for (std::size_t i = 0; i < popup->optionSwitches.size(); ++i) {
            const auto& entry = popup->optionSwitches[i];
            EXPECT_EQ(entry.option, PlayerOptions::kAll[i]);
            EXPECT_EQ(entry.toggle->isOn(), PlayerOptions::Get(entry.option));
        }
        Engine::Testing::Click(test, popup->closeOptionsButton->gameObject());
        EXPECT_TRUE(Shown(popup->content.Get()));
        EXPECT_FALSE(Shown(popup->optionsContent.Get()));
        Engine::Testing::Click(test, popup->closeBtn->gameObject());
        ASSERT_TRUE(Closed(popup));
    }
    for (PlayerOptions::Option option : PlayerOptions::kAll) {
        EXPECT_FALSE(PlayerOptions::Get(option)) << "opening the page changes nothing";
    }

    // Pressing a switch saves its option alone; the popup shows it on when opened again.
    SettingPopup* popup = Open(false);
    Engine::Testing::Click(test, popup->openOptionsButton->gameObject());
    Engine::Testing::Click(test, popup->optionSwitches[1].toggle->gameObject());
    EXPECT_TRUE(PlayerOptions::Get(popup->optionSwitches[1].option));
    // The neighbouring option is read too, to show that one press does not spill over to it.
    EXPECT_FALSE(PlayerOptions::Get(popup->optionSwitches[0].option));
    // Pressed while the options page is still open: the popup closes from there without going back
    // to the main page.
    Engine::Testing::Click(test, popup->closeBtn->gameObject());
    ASSERT_TRUE(Closed(popup));
    popup = Open(true);
    EXPECT_TRUE(Shown(popup->content.Get())) << "every opening starts on the main page";
    EXPECT_FALSE(Shown(popup->optionsContent.Get()));
    Engine::Testing::Click(test, popup->openOptionsButton->gameObject());
    EXPECT_TRUE(popup->optionSwitches[1].toggle->isOn());
    // A second press turns the option off again, in the save as well as on the switch.
    Engine::Testing::Click(test, popup->optionSwitches[1].toggle->gameObject());
    EXPECT_FALSE(PlayerOptions::Get(popup->optionSwitches[1].option));
    ExpectNoErrors();
}

}  // namespace
