#pragma once

#include <any>
#include <vector>

#include "engine/Core/Component.h"
#include "game/Canvas/eUIName.h"

namespace Halvek::UIManager {

// What a screen is opened with: booleans, numbers, records or callbacks, read by its Init.
using UIArgs = std::vector<std::any>;

// Base of every screen and popup. Screens are made by the CanvasManager from their template on
// the first Push and reused afterwards: Init runs on every show, Pop hides. Main thread only.
class BaseUI : public Engine::Component {
public:
    // Set in the template; the registry copies it into every instance it makes.
    eUIType uiType = eUIType::Menu;
    // Overwritten by the registry with the name the screen was pushed under.
    eUIName uiName = eUIName::None;

    // Called by Push on every show, after the screen is active and on top of its layer.
    virtual void Init(const UIArgs& args);
    // Hides the screen through the registry. Screens that animate their close play it first and
    // call this at its end.
    virtual void Pop();

    // Shown: the screen's own object is active, whatever its parents are.
    bool isShowing() const;
};

}  // namespace Halvek::UIManager
