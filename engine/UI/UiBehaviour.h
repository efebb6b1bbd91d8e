#pragma once

#include <cstdint>

#include "engine/Core/Component.h"

namespace Engine::UI {

// Base of interface components: a Component that hears when its element's rect changes, and
// that tells the canvases to re-read their trees when it is enabled or disabled (subclasses
// that override OnEnable or OnDisable call these).
class UiBehaviour : public Component {
public:
    // Called on every UiBehaviour of an object right after its RectTransform's rect (size or
    // position relative to the pivot) changed, also while the object is inactive.
    virtual void OnRectTransformDimensionsChange() {}

    // Bumped whenever an interface component is enabled or disabled, or a canvas's sorting
    // changes; the canvases cache what they found in their trees until then.
    static std::uint64_t structureVersion();
    static void MarkStructureChanged();

protected:
    void OnEnable() override { MarkStructureChanged(); }
    void OnDisable() override { MarkStructureChanged(); }
};

}  // namespace Engine::UI
