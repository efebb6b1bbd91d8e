#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/Canvas/BaseUI.h"

namespace Halvek::UIManager {
class CanvasManager;
}

namespace Shinebox {

// The home side's rows of `--open`: the arguments its screens open with, and views that first
// put the camera on a room (the collection screens sit over the rooms).
void AddHomeQaArguments(
    std::map<std::string, std::function<Halvek::UIManager::UIArgs()>, std::less<>>& table);
void AddHomeQaViews(std::map<std::string, std::function<bool(Halvek::UIManager::CanvasManager&)>,
                             std::less<>>& views);

}  // namespace Shinebox
