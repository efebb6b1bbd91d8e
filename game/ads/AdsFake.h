#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Routine.h"
#include "game/ads/AdsManager.h"

// The simulated ad of the development host: a full-screen panel (or, on an object named
// "...Banner...", a banner) with a title, a countdown in seconds of real time and a close button.
// While a full-screen one is up, sound is muted and game time is frozen; closing it restores the
// saved time scale. The panel's look is drawn by whoever listens to `changed` (the interface
// layer); this component holds what it shows. Main thread.
class AdsFake : public Engine::Component {
public:
    static constexpr int kCountdownFontSize = 150;
    static constexpr int kDoneFontSize = 50;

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
    const std::string& titleAds() const { return title_; }
    const std::string& timeText() const { return timeText_; }
    int timeTextFontSize() const { return timeFontSize_; }
    bool closeButtonActive() const { return closeButtonActive_; }
    // Raised whenever what the panel shows changes.
    Engine::Event<AdsFake&> changed;

private:
    Engine::Routine CountDown();
    void ShowTime(std::string text, int fontSize);
    bool IsBanner() const;

    std::string title_;
    std::string timeText_;
    int timeFontSize_ = kCountdownFontSize;
    bool closeButtonActive_ = false;
};
