#pragma once

#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

// Fits its element to Screen::safeArea() (clear of notches and rounded corners) by anchoring it
// to the matching part of its parent, which should cover the screen (a canvas). Follows screen
// and inset changes in the layout pass.
class SafeArea : public UiBehaviour, public ILayoutController {
public:
    enum class Fit {
        Whole,       // the element fills the safe area
        BottomEdge,  // a strip standing on the safe area's bottom edge, its height its own
    };
    Fit fit = Fit::Whole;

    void SetLayout() override;
    int layoutPhase() const override { return 0; }
};

}  // namespace Engine::UI
