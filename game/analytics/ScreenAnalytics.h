#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "game/analytics/AnalyticID.h"

namespace Halvek::Analytics {

enum class TrackingType : std::int32_t { Screen = 0, Button = 1 };

// Put on a screen or a button (fields set as an editor would) so that opening, closing and
// clicking are reported without code. Screen mode: becoming active reports (screenID, open),
// becoming inactive (screenID, close). Button mode: from Start, each click of the object's
// button, or each change of its toggle, reports (screenID, buttonID).
class ScreenAnalytics : public Engine::Component {
public:
    AnalyticID::ScreenID screenID = AnalyticID::ScreenID::none;
    AnalyticID::ButtonID buttonID = AnalyticID::ButtonID::none;
    TrackingType trackingType = TrackingType::Button;

    // In Button mode: what a click of the object's button (or a change of its toggle) calls.
    void OnClick();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToggleChanged(bool isOn);
    static void Track(AnalyticID::ScreenID screen, AnalyticID::ButtonID button);
};

}  // namespace Halvek::Analytics
