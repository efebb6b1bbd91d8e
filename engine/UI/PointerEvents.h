#pragma once

#include <glm/glm.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {

// One pointer (the mouse or a finger) as the event system tracks it from press to release.
// Positions are screen pixels, origin bottom-left. The object fields are handles: they test
// false once their object is destroyed.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // What the pointer was over when pressed (the hit graphic's object, or the 3D object).
    Ref<GameObject> rawPointerPress;
    // The object that took the press (nearest down handler, else nearest click handler).
    Ref<GameObject> pointerPress;
    // The object that takes drags (nearest drag handler at the press).
    Ref<GameObject> pointerDrag;
    // What the pointer is over now.
    Ref<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    // A click is sent on release while this holds; a drag that begins clears it.
    bool eligibleForClick = false;
    // Drags begin only after the pointer moved the threshold; a handler of
    // OnInitializePotentialDrag may clear this to begin at once (sliders).
    bool useDragThreshold = true;
    // The press hit a 3D object through the world raycaster, not an interface element.
    bool worldHit = false;
    // Wheel or trackpad scroll of this frame (scroll events only).
    float scrollDelta = 0.0f;
};

// Handlers are interfaces a Component implements; the event system calls them on the nearest
// object, from the hit one up through its parents, that has an active, enabled component
// implementing the interface (every such component of that object is called).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Press and release on the same object without a drag in between.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    // At the press, on the object that would take a drag.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // Every frame the pointer moved while dragging.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // Mouse wheel over the element; eventData.scrollDelta > 0 is a turn away from the user.
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    // Became the event system's selected object (pressed, or set by code).
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine::UI
