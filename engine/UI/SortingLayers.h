#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

// The named sorting layers canvases are drawn in, bottom first. "Default" always exists.
// Process-wide; main thread only.
class SortingLayers {
public:
    // Replaces the layer list; "Default" is kept (inserted first when missing).
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // The layer's position from the bottom; an unknown name logs a warning once and counts as
    // "Default".
    static int IndexOf(std::string_view name);
};

}  // namespace Engine::UI
