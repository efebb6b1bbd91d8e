#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "game/Canvas/SingletonUI.h"
#include "game/rewards/PlayerOptions.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Dropdown;
class Slider;
class Text;
class Toggle;
}  // namespace UI
}  // namespace Engine

class LanguageItem;
class PopupAnimatorController;

// The settings popup: sound-effect and music volume, vibration, the language (a drop-down and a
// list page, at home only), the version line, inside a level "replay" and "home", and a page of
// the player's options (PlayerOptions), one switch each. Every control acts on the saved value at
// once. Registry name Setting; one argument: true from the
// home menu, false from the level screen. Main thread only.
class SettingPopup : public Halvek::UIManager::SingletonUI<SettingPopup> {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Slider> slSound;
    Engine::Ref<Engine::UI::Slider> slMusic;
    Engine::Ref<Engine::UI::Toggle> vibrateToggle;
    Engine::Ref<Engine::GameObject> soundOn, soundOff, musicOn, musicOff, vibrateOn, vibrateOff;
    Engine::Ref<Engine::UI::Button> closeBtn;
    Engine::Ref<Engine::UI::Button> closeOutsideButton;
    Engine::Ref<Engine::UI::Button> replayButton;
    Engine::Ref<Engine::UI::Button> homeButton;
    Engine::Ref<Engine::UI::Dropdown> optionLanguage;
    Engine::Ref<Engine::GameObject> languageContent;        // the language row (home only)
    Engine::Ref<Engine::GameObject> content;                // the main page
    Engine::Ref<Engine::GameObject> chooseLanguageContent;  // the language list page
    Engine::Ref<Engine::UI::Button> openChooseLanguageButton;
    Engine::Ref<Engine::UI::Button> closeChooseLanguageButton;
    std::vector<Engine::Ref<LanguageItem>> listLanguageItem;  // in index order
    Engine::Ref<Engine::UI::Text> versionText;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    // The options page and its switches (any subset of the options, in the page's order).
    struct OptionSwitch {
        PlayerOptions::Option option = PlayerOptions::Option::ReducedMotion;
        Engine::Ref<Engine::UI::Toggle> toggle;
    };
    Engine::Ref<Engine::GameObject> optionsContent;
    Engine::Ref<Engine::UI::Button> openOptionsButton;
    Engine::Ref<Engine::UI::Button> closeOptionsButton;
    std::vector<OptionSwitch> optionSwitches;

    // --- State ---
    bool isHome = true;
    bool goHome = false;

    // "V <version>", with " (<build>)" when the ads settings' build is not "0".
    static std::string VersionLine();

    void Init(const Halvek::UIManager::UIArgs& args) override;

    void SetSound(float value);
    void SetMusic(float value);
    void ToggleVibrate(bool on);
    void OptionLanguage(int index);
    void OpenChooseLanguage();
    void CloseChooseLanguage();
    // The options page, its switches showing the saved options; back to the main page.
    void OpenOptions();
    void CloseOptions();
    // A switch moved: the option is saved and takes effect at once.
    void SetOption(PlayerOptions::Option option, bool on);
    void Replay();
    void HomeMenu();
    void CloseClick();
    void EventEndAnimClosePopup();

protected:
    void Awake() override;

private:
    void RefreshPictures();
    void RefreshOptionSwitches();
    bool closing_ = false;
};
