/*
 * Plays a simulated ad: it shows a title, counts down in real time, then lets the player close it
 * and answers the requester. Init starts each showing and may be called again on the same object.
 * Full-screen ads mute the sound and stop game time until OnCloseButton restores both; banners do
 * neither in Init.
 */
#include "game/ads/AdsFake.h"
#include "game/Canvas/LocalizedText.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "game/Canvas/TimeManager.h"
#include "game/core/Localization.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kDoneText = "ads.done";

// Goes through TimeManager when it exists and sets the engine's scale directly otherwise.
void SetTimeScale(float scale) {
    if (TimeManager::IsInstanceValid()) {
        TimeManager::Instance()->SetTimeScale(scale);
    } else {
        Engine::Time::SetTimeScale(scale);
    }
}

}  // namespace

void AdsFake::Awake() {
    if (Engine::UI::Button* button = closeButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &AdsFake::OnCloseButton));
    }
}

bool AdsFake::IsBanner() const {
    // The kind is read from the object's name: "BannerAdsFake" matches and "FullScreenAdsFake"
    // does not, so renaming a template can change whether it pauses the game.
    return gameObject()->name().find("Banner") != std::string::npos;
}

void AdsFake::Init(std::string_view title, AdsCallback onClosed, int waitingTime) {
    transform()->SetAsLastSibling();
    closeAction = std::move(onClosed);
    // The title is a key of the string tables (or a plain text); title_ keeps what is shown.
    const std::string titleText(title);
    title_ =
        Halvek::Localization::HasKey(titleText) ? Halvek::Localization::Text(titleText) : titleText;
    LocalizeIfKey(titleAds.Get(), titleText);
    // Must be read before the pause below, or the close button would restore 0.
    timeScale = Engine::Time::timeScale();
    if (!IsBanner()) {
        AdsManager::MuteAll(true);
        SetTimeScale(0.0f);
    }
    // A countdown left from an earlier showing would also decrement timeToClose and end the new
    // wait too early.
    StopRoutine("CountDown");
    timeToClose = waitingTime;
    if (waitingTime > 0) {
        ShowCloseButton(false);
        ShowTime(std::to_string(timeToClose), kCountdownFontSize);
        StartRoutine(CountDown(), "CountDown");
    } else {
        ShowCloseButton(true);
        ShowTime(kDoneText, kDoneFontSize);
    }
}

Engine::Routine AdsFake::CountDown() {
    while (timeToClose > 0) {
        // Real time is needed because Init has set the time scale to 0. With a wait of 3 the label
        // shows 3, 2 and 1 for a second each, then the done text replaces a 0.
        co_await Engine::WaitRealtime(1.0);
        --timeToClose;
        if (timeToClose > 0) {
            ShowTime(std::to_string(timeToClose), kCountdownFontSize);
        }
    }
    ShowCloseButton(true);
    ShowTime(kDoneText, kDoneFontSize);
}

void AdsFake::ShowTime(std::string text, int fontSize) {
    time_ = Halvek::Localization::HasKey(text) ? Halvek::Localization::Text(text) : text;
    timeFontSize_ = fontSize;
    if (Engine::UI::Text* label = timeText.Get()) {
        LocalizeIfKey(label, text);
        label->SetFontSize(fontSize);
    }
}

void AdsFake::ShowCloseButton(bool shown) {
    closeButtonShown_ = shown;
    if (Engine::UI::Button* button = closeButton.Get()) {
        button->gameObject()->SetActive(shown);
    }
}

void AdsFake::OnCloseButton() {
    if (!closeButtonShown_) {
        return;  // hidden while the countdown runs
    }
    AdsManager::MuteAll(false);
    gameObject()->SetActive(false);
    // The local copy keeps the callback alive while it runs, even if it leads to an Init that
    // overwrites closeAction.
    const AdsCallback action = closeAction;
    AdsManager::Answer(action, true);
    SetTimeScale(timeScale);
}
