#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the settings popup's template.
inline constexpr const char* kSettingPopupPath = "UI/SettingPopup";

// The settings popup: "SETTINGS" on the panel's ribbon, the sound and music sliders with their
// on/off pictures, the vibration switch, the language row (a drop-down and a button to the list
// page of flags), replay and home in a level, the version line, and a close button (the back
// key presses it; a tap beside the panel closes too).
std::shared_ptr<Engine::Prefab> MakeSettingPopupTemplate();

}  // namespace Content
