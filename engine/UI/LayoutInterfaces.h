#pragma once

namespace Engine::UI {

// Sizes an element asks for when a layout group or size fitter arranges it, in canvas units.
// A negative value means "no opinion" (the next element on the object, or the rect, decides).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // Among several elements on one object, the highest priority's opinion wins.
    virtual int layoutPriority() const { return 0; }
};

// Something that sets rects during the layout pass, which walks each canvas tree parents first
// once per frame before pointer events and again before drawing.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout() = 0;
    // On one object, phase 0 (controllers of the element itself: safe areas, size fitters) runs
    // before phase 1 (controllers of its children: layout groups).
    virtual int layoutPhase() const { return 1; }
};

}  // namespace Engine::UI
