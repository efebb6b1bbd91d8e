/*
 * Keeps one process-wide list of layer names and turns a name into its position in that list.
 * Set() guarantees a "Default" entry, which IndexOf() relies on as its fallback.
 */
#include "engine/UI/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/Core/Log.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {
namespace {

struct LayerState {
    std::vector<std::string> names{"Default"};
    std::set<std::string, std::less<>> warned;
};

LayerState& State() {
    static LayerState state;
    return state;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        names.insert(names.begin(), "Default");
    }
    State().names = std::move(names);
    // A new list starts a new round of warnings, so a name that is still missing is reported
    // again.
    State().warned.clear();
    UiBehaviour::MarkStructureChanged();
}

const std::vector<std::string>& SortingLayers::names() {
    return State().names;
}

int SortingLayers::IndexOf(std::string_view name) {
    LayerState& s = State();
    const auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it != s.names.end()) {
        return static_cast<int>(it - s.names.begin());
    }
    if (s.warned.insert(std::string(name)).second) {
        Log::Warning("Sorting layer '{}' does not exist; drawing in 'Default'", name);
    }
    // This recursion ends after one step because "Default" is always in the list.
    return IndexOf("Default");
}

}  // namespace Engine::UI
