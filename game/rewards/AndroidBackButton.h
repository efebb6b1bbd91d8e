#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class Button;
}

// Makes the device's back key (Escape on the desktop) press the button on the same object: one
// click per press, while the button is shown and interactable. Put on a popup's close button it
// makes the back key close that popup. Main thread only.
class AndroidBackButton : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> button;  // the button on the same object when unset

protected:
    void Awake() override;
    void Update() override;
};
