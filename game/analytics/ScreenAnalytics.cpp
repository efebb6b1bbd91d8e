#include "game/analytics/ScreenAnalytics.h"

#include "game/analytics/TrackingManager.h"

namespace Halvek::Analytics {

using AnalyticID::ButtonID;

void ScreenAnalytics::Track(AnalyticID::ScreenID screen, ButtonID button) {
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackButtonGameScreen(screen, button);
    }
}

void ScreenAnalytics::OnClick() {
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
