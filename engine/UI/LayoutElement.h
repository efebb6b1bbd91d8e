#pragma once

#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

class RectTransform;

// Overrides the sizes layout groups and size fitters read for its element (negative: no
// opinion), or takes the element out of its parent's layout altogether.
class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    float minWidthValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    bool ignoreLayout = false;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return 1; }
};

// Reads what the layout elements of an element ask for.
class LayoutUtility {
public:
    // The preferred size along `axis` (0 width, 1 height): the opinion of the highest-priority
    // enabled layout element on the object (at least its min size), else the current rect size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetMinSize(const RectTransform* rect, int axis);
    // 0 when nothing on the object is flexible.
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // True when a LayoutElement takes the object out of layout.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace Engine::UI
