#pragma once

#include <memory>
#include <vector>

#include "game/Canvas/CanvasFollowDevice.h"
#include "game/Canvas/CanvasPrefAssets.h"
#include "game/Canvas/eUIName.h"

namespace Engine {
class Transform;
}

namespace Halvek::UIManager {
class CanvasManager;
}

namespace Content {

// Registers what the screen registry loads by path (idempotent): the "CanvasPrefTable" table, the
// screen templates under "UI/<Name>", and the animatable properties the popup clips use.
void RegisterCanvasContent();

// The screens a GamePlay registry references up front (the rest come from the table).
std::shared_ptr<const Halvek::UIManager::CanvasPrefAssets> GamePlayCanvasPrefAssets();
// The built-in table: every screen built so far, by eUIName value name.
std::shared_ptr<const Halvek::UIManager::CanvasPrefTable> GameCanvasPrefTable();

// The resolution rows: tablets (4:3, 3:2, 16:10) and phones from 9:16 to 9:21, tuned so the
// work table keeps its width in view.
std::vector<ResolutionInfor> GameResolutions();

// Adds the scene's interface canvas: the registry with its three layers, the device fitter and
// a safe-area panel ("Canvas/SafeArea") for the scene's own interface. Call in a scene builder.
Halvek::UIManager::CanvasManager* BuildCanvasManager(Engine::Transform* parent = nullptr,
                                                     std::vector<eUIName> startMenu = {});

}  // namespace Content
