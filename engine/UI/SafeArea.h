#pragma once

#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

// Fits its element to Screen::safeArea() (clear of notches and rounded corners) by anchoring it
// to the matching part of its parent, which should cover the screen (a canvas). Follows screen
// and inset changes in the layout pass.
class SafeArea : public UiBehaviour, public ILayoutController {
public:
    void SetLayout() override;
    int layoutPhase() const override { return 0; }
};

}  // namespace Engine::UI
