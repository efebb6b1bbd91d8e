#pragma once

#include "engine/Core/Component.h"

namespace Engine::UI {

// Base of interface components: a Component that hears when its element's rect changes.
class UiBehaviour : public Component {
public:
    // Called on every UiBehaviour of an object right after its RectTransform's rect (size or
    // position relative to the pivot) changed, also while the object is inactive.
    virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace Engine::UI
