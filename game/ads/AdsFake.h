#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/ads/AdsManager.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

// The simulated ad of the development host: a full-screen panel (or, on an object named
// "...Banner...", a banner) with a title, a countdown in seconds of real time and a close button.
// While a full-screen one is up, sound is muted and game time is frozen; closing it restores the
// saved time scale. The texts and the button are the template's (each may be missing; what they
// would show is kept here either way). Main thread.
class AdsFake : public Engine::Component {
public:
    static constexpr int kCountdownFontSize = 150;
    static constexpr int kDoneFontSize = 50;

    Engine::Ref<Engine::UI::Text> titleAds;
    Engine::Ref<Engine::UI::Text> timeText;
    Engine::Ref<Engine::UI::Button> closeButton;
    AdsCallback closeAction;
    int timeToClose = 5;     // seconds left
    float timeScale = 1.0f;  // saved at Init

    // Shows the ad on top of its siblings. With a waiting time the close button is hidden while
    // the seconds count down, then "SUCCESSFULLY" and the close button appear; without one they
    // appear at once.
    void Init(std::string_view title, AdsCallback onClosed, int waitingTime);
    // The close button: unmute, hide the ad, answer true, restore the saved time scale.
    void OnCloseButton();

    // What the panel shows.
    const std::string& title() const { return title_; }
    const std::string& time() const { return time_; }
    int timeFontSize() const { return timeFontSize_; }
    bool closeButtonShown() const { return closeButtonShown_; }

protected:
    // Wires the close button's clicks.
    void Awake() override;

private:
    Engine::Routine CountDown();
    void ShowTime(std::string text, int fontSize);
    void ShowCloseButton(bool shown);
    bool IsBanner() const;

    std::string title_;
    std::string time_;
    int timeFontSize_ = kCountdownFontSize;
    bool closeButtonShown_ = false;
};
