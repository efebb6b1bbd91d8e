#pragma once

#include <string>
#include <vector>

#include "engine/Core/Prefab.h"
#include "game/Canvas/eUIName.h"

namespace Halvek::UIManager {

// One screen the registry knows up front.
struct CanvasPrefAssetItem {
    std::string _key = "None";  // a label for people; not read
    eUIName key = eUIName::None;
    eUIType type = eUIType::Menu;
    // The screen template; its root carries a BaseUI.
    Engine::PrefabRef ui;
};

// The screens referenced up front by a scene's registry (its Serializers field).
struct CanvasPrefAssets {
    std::vector<CanvasPrefAssetItem> uiAsset;
};

// Where a screen found on first use comes from.
struct SettingUI {
    eUIType UIType = eUIType::Menu;
    // Resources path of the screen template (an Engine::Prefab).
    std::string resourcePath;
};

struct UISerializer {
    std::string key;  // the name of an eUIName value ("WinPopup")
    SettingUI settingUI;
};

// The built-in table of screens, registered in Resources under kResourcePath; the first entry
// of a name wins.
struct CanvasPrefTable {
    static constexpr const char* kResourcePath = "CanvasPrefTable";
    std::vector<UISerializer> Serializers;
};

}  // namespace Halvek::UIManager
