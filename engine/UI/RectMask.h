#pragma once

#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

// Clips everything drawn under this element to its rect (the screen-aligned bounds of its
// corners), and keeps the pointer from reaching clipped-away parts of its children. Nested
// masks intersect. Elements wholly outside the mask are not drawn at all.
class RectMask : public UiBehaviour {};

}  // namespace Engine::UI
