/*
 * Drives the settings popup. Awake wires the controls, and Init prepares an opening: it chooses
 * the home or level layout and loads the saved values. A moved control goes through its handler
 * into GameData or PlayerOptions, and the volumes go on to the audio manager as well. Values are
 * loaded with the WithoutNotify setters, so showing a setting does not run the handler that saves
 * it. The closing buttons work through closing_ and goHome: after the close animation,
 * EventEndAnimClosePopup pops the popup and, when goHome is set, shows the home screen.
 */
#include "game/rewards/SettingPopup.h"

#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Platform/Application.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/GameConfig.h"
#include "game/config/LanguageManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/home/HomeManager.h"
#include "game/rewards/LanguageItem.h"
#include "game/rewards/RewardFlow.h"

namespace {

using Halvek::Analytics::AnalyticID::LocationTracking;

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

Halvek::Audio::AudioManager* Audio() {
    return Halvek::Audio::AudioManager::TryInstance();
}

}  // namespace

// With version 1.2 and build 45 the line is "V 1.2 (45)". An empty build, null settings or no API
// instance leave just "V 1.2".
std::string SettingPopup::VersionLine() {
    std::string line = "V " + Engine::Application::version();
    if (API* ads = API::TryInstance()) {
        if (const auto settings = ads->GetHalvekSettings();
            settings && !settings->buildVersion.empty() && settings->buildVersion != "0") {
            line += " (" + settings->buildVersion + ")";
        }
    }
    return line;
}

void SettingPopup::Awake() {
    SingletonUI::Awake();
    // The animation's end event leads to the same finish step that CloseClick passes to CloseOnce;
    // closing_ lets only the first of them act.
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &SettingPopup::EventEndAnimClosePopup));
        }
    }
    if (Engine::UI::Slider* slider = slSound.Get()) {
        slider->onValueChanged.Add([this](float value) { SetSound(value); });
    }
    if (Engine::UI::Slider* slider = slMusic.Get()) {
        slider->onValueChanged.Add([this](float value) { SetMusic(value); });
    }
    if (Engine::UI::Toggle* toggle = vibrateToggle.Get()) {
        toggle->onValueChanged.Add([this](bool on) { ToggleVibrate(on); });
    }
    if (Engine::UI::Dropdown* dropdown = optionLanguage.Get()) {
        dropdown->onValueChanged.Add([this](int index) { OptionLanguage(index); });
    }
    for (Engine::UI::Button* button : {closeBtn.Get(), closeOutsideButton.Get()}) {
        if (button) {
            button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::CloseClick));
        }
    }
    if (Engine::UI::Button* button = replayButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::Replay));
    }
    if (Engine::UI::Button* button = homeButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::HomeMenu));
    }
    if (Engine::UI::Button* button = openChooseLanguageButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::OpenChooseLanguage));
    }
    if (Engine::UI::Button* button = closeChooseLanguageButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::CloseChooseLanguage));
    }
    if (Engine::UI::Button* button = openOptionsButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::OpenOptions));
    }
    if (Engine::UI::Button* button = closeOptionsButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &SettingPopup::CloseOptions));
    }
    for (const OptionSwitch& entry : optionSwitches) {
        if (Engine::UI::Toggle* toggle = entry.toggle.Get()) {
            // Copied out of the entry so that the handler holds the value itself and does not
            // depend on the vector's element.
            const PlayerOptions::Option option = entry.option;
            toggle->onValueChanged.Add([this, option](bool on) { SetOption(option, on); });
        }
    }
    const GameData* data = GameData::TryInstance();
    if (Engine::UI::Dropdown* dropdown = optionLanguage.Get(); dropdown && data) {
        dropdown->SetValueWithoutNotify(data->CurrenLanguage());
    }
    // The position in the list is the number the item gets, so the order set in the template
    // decides which language index belongs to which item.
    for (std::size_t i = 0; i < listLanguageItem.size(); ++i) {
        if (LanguageItem* item = listLanguageItem[i].Get()) {
            item->SetData(static_cast<int>(i));
        }
    }
}

void SettingPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    closing_ = false;
    goHome = false;
    isHome = true;
    if (!args.empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // argument that is not a bool, such as the int 0, leaves isHome true.
        if (const bool* home = std::any_cast<bool>(&args[0])) {
            isHome = *home;
        }
    }
    if (isHome) {
        SetShown(replayButton.Get(), false);
        SetShown(homeButton.Get(), false);
        SetShown(languageContent.Get(), true);
    } else {
        SetShown(replayButton.Get(), true);
        SetShown(homeButton.Get(), true);
        SetShown(languageContent.Get(), false);
    }
    // Brings back the main page whichever page was open last, since this hides the options page
    // too.
    CloseChooseLanguage();
    RefreshOptionSwitches();

    const GameData* data = GameData::TryInstance();
    if (data) {
        if (Engine::UI::Slider* slider = slSound.Get()) {
            slider->SetValueWithoutNotify(data->SoundFXVolume());
        }
        if (Engine::UI::Slider* slider = slMusic.Get()) {
            slider->SetValueWithoutNotify(data->MusicVolume());
        }
        if (Engine::UI::Toggle* toggle = vibrateToggle.Get()) {
            toggle->SetIsOnWithoutNotify(data->Vibrate());
        }
        if (Engine::UI::Dropdown* dropdown = optionLanguage.Get()) {
            dropdown->SetValueWithoutNotify(data->CurrenLanguage());
        }
    }
    if (Engine::UI::Text* text = versionText.Get()) {
        text->SetText(VersionLine());
    }
    // The setters above do not notify, so the handlers that redraw the pictures have not run. The
    // redraw has to come after the sliders and the toggle hold their values.
    RefreshPictures();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (auto* audio = Audio()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup);
    }
}

void SettingPopup::RefreshPictures() {
    const bool sound = slSound && slSound->value() > 0.0f;
    const bool music = slMusic && slMusic->value() > 0.0f;
    const bool vibrate = vibrateToggle && vibrateToggle->isOn();
    SetShown(soundOn.Get(), sound);
    SetShown(soundOff.Get(), !sound);
    SetShown(musicOn.Get(), music);
    SetShown(musicOff.Get(), !music);
    SetShown(vibrateOn.Get(), vibrate);
    SetShown(vibrateOff.Get(), !vibrate);
}

// Saves the volume, redraws the pictures and passes the value to the audio manager. The pictures
// are worked out from the slider, so they follow this value only if the slider holds it too.
void SettingPopup::SetSound(float value) {
    if (GameData* data = GameData::TryInstance()) {
        data->SetSoundFXVolume(value);
    }
    RefreshPictures();
    if (auto* audio = Audio()) {
        audio->SetSFXVolume(value);
    }
}

void SettingPopup::SetMusic(float value) {
    if (GameData* data = GameData::TryInstance()) {
        data->SetMusicVolume(value);
    }
    RefreshPictures();
    if (auto* audio = Audio()) {
        audio->SetMusicVolume(value);
    }
}

void SettingPopup::ToggleVibrate(bool on) {
    if (GameData* data = GameData::TryInstance()) {
        data->SetVibrate(on);
    }
    RefreshPictures();
}

// Saves the index first, because ApplySaved takes no argument and has to find the new language
// already stored. CheckLanguage is posted last, so its listeners run after the language has been
// applied.
void SettingPopup::OptionLanguage(int index) {
    if (GameData* data = GameData::TryInstance()) {
        data->SetCurrenLanguage(index);
    }
    // An index outside the drop-down's options, or no drop-down, leaves the caption empty; the
    // event is still sent.
    std::string caption;
    if (const Engine::UI::Dropdown* dropdown = optionLanguage.Get();
        dropdown && index >= 0 && index < static_cast<int>(dropdown->options().size())) {
        caption = dropdown->options()[static_cast<std::size_t>(index)].text;
    }
    if (auto* tracking = Halvek::Analytics::TrackingManager::TryInstance()) {
        tracking->TrackEvent("setting_menu", {{"language", caption}});
    }
    LanguageManager::ApplySaved();
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::CheckLanguage, this);
}

void SettingPopup::OpenChooseLanguage() {
    SetShown(content.Get(), false);
    SetShown(chooseLanguageContent.Get(), true);
}

void SettingPopup::CloseChooseLanguage() {
    SetShown(chooseLanguageContent.Get(), false);
    SetShown(optionsContent.Get(), false);
    SetShown(content.Get(), true);
    // Set from the saved language without notifying, so the drop-down catches up with a choice
    // made elsewhere and OptionLanguage does not run again.
    if (const GameData* data = GameData::TryInstance()) {
        if (Engine::UI::Dropdown* dropdown = optionLanguage.Get()) {
            dropdown->SetValueWithoutNotify(data->CurrenLanguage());
        }
    }
}

void SettingPopup::OpenOptions() {
    RefreshOptionSwitches();
    SetShown(content.Get(), false);
    SetShown(chooseLanguageContent.Get(), false);
    SetShown(optionsContent.Get(), true);
}

void SettingPopup::CloseOptions() {
    SetShown(optionsContent.Get(), false);
    SetShown(content.Get(), true);
}

void SettingPopup::SetOption(PlayerOptions::Option option, bool on) {
    PlayerOptions::Set(option, on);
}

// Setting the toggles without notifying keeps SetOption from writing back each value just read.
void SettingPopup::RefreshOptionSwitches() {
    for (const OptionSwitch& entry : optionSwitches) {
        if (Engine::UI::Toggle* toggle = entry.toggle.Get()) {
            toggle->SetIsOnWithoutNotify(PlayerOptions::Get(entry.option));
        }
    }
}

void SettingPopup::Replay() {
    if (closing_) {
        return;
    }
    if (!SceneLoadManager::IsInstanceValid()) {
        RewardFlow::WarnOnce("SettingPopup: no scene loader, the level is not replayed");
        return;
    }
    // Set after the loader check, so a replay that cannot start does not block later presses. Once
    // it is set, a second press on replay returns at the top.
    closing_ = true;
    // The level opens directly when the reloaded scene starts.
    HomeManager::startGame = true;
    SceneLoadManager::Instance()->LoadCurrentScene(true);
}

// goHome is set before the close begins, because EventEndAnimClosePopup reads it to decide where
// to go.
void SettingPopup::HomeMenu() {
    goHome = true;
    CloseClick();
}

void SettingPopup::CloseClick() {
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

// Finishes a close. Clearing closing_ straight away makes a second call return at the check, so
// the popup is popped once even when both the animation event and the callback arrive.
void SettingPopup::EventEndAnimClosePopup() {
    if (!closing_) {
        return;
    }
    closing_ = false;
    if (!goHome) {
        BaseUI::Pop();
        return;
    }
    goHome = false;
    const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    if (remote && remote->GetGameRemote()->ShowAdsOnStarCollect) {
        if (API* ads = API::TryInstance()) {
            // The callback is empty, so the pop and the home screen do not depend on the ad's
            // result.
            ads->ShowFull(AdsCallback([](bool) {}), LocationTracking::setting_back_home);
        }
    }
    BaseUI::Pop();
    RewardFlow::ShowHome(nullptr, false, "SettingPopup");
}
