#pragma once

namespace Halvek::UIManager {
struct CanvasPrefTable;
}

namespace Content {

// Registers the templates of the home and collection screens (idempotent).
void RegisterHomeScreens();
// Adds their rows (name, layer, template path) to the registry's table.
void AddHomeScreens(Halvek::UIManager::CanvasPrefTable& table);

}  // namespace Content
