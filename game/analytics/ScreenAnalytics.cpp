/*
 * Reports screen and button use through TrackingManager, with trackingType choosing which engine
 * callbacks have an effect. Start subscribes to the control in Button mode, while OnEnable and
 * OnDisable report in Screen mode.
 */
#include "game/analytics/ScreenAnalytics.h"

#include "engine/UI/Button.h"
#include "engine/UI/Toggle.h"
#include "game/analytics/TrackingManager.h"

namespace Halvek::Analytics {

using AnalyticID::ButtonID;

void ScreenAnalytics::Track(AnalyticID::ScreenID screen, ButtonID button) {
    // Without a valid manager the report is silently dropped.
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackButtonGameScreen(screen, button);
    }
}

void ScreenAnalytics::Start() {
    if (trackingType != TrackingType::Button) {
        return;
    }
    // A button takes precedence when the object also has a toggle; with neither, nothing is
    // subscribed.
    if (auto* button = GetComponent<Engine::UI::Button>()) {
        button->onClick.Add(Engine::Action::Bind(this, &ScreenAnalytics::OnClick));
    } else if (auto* toggle = GetComponent<Engine::UI::Toggle>()) {
        toggle->onValueChanged.Add(
            Engine::Callback<void(bool)>::Bind(this, &ScreenAnalytics::OnToggleChanged));
    }
}

void ScreenAnalytics::OnToggleChanged(bool /*isOn*/) {
    OnClick();
}

void ScreenAnalytics::OnClick() {
    // OnClick is public, so the mode is checked again for direct calls.
    if (trackingType == TrackingType::Button) {
        Track(screenID, buttonID);
    }
}

void ScreenAnalytics::OnEnable() {
    if (trackingType == TrackingType::Screen) {
        Track(screenID, ButtonID::open);
    }
}

void ScreenAnalytics::OnDisable() {
    if (trackingType == TrackingType::Screen) {
        Track(screenID, ButtonID::close);
    }
}

}  // namespace Halvek::Analytics
