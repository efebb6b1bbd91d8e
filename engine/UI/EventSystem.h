#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/World.h"
#include "engine/UI/PointerEvents.h"

namespace Engine::UI {

class Graphic;

// Finds the 3D object under a screen point (screen pixels, origin bottom-left), or nullptr.
using WorldRaycaster = std::function<GameObject*(const glm::vec2& screenPoint)>;

// An interface element under a screen point.
struct UiRaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
};

// Routes the pointers of Input (the mouse is finger 0; each finger is tracked on its own) to
// interface elements, top-down in drawing order: canvases by their sort order, then within a
// canvas later graphics (children after parents, later siblings after earlier) on top. Graphics
// on inactive objects, disabled graphics, graphics whose raycastTarget is off, graphics under a
// CanvasGroup that does not block raycasts and the parts of graphics clipped away by a RectMask
// are never hit.
//
// Per pointer: a press sends OnPointerDown (bubbling from the hit object to the nearest handler)
// and picks the drag handler; moving at least `pixelDragThreshold` pixels from the press sends
// OnBeginDrag, then OnDrag each frame it moves; the release sends OnPointerUp to the pressed
// object, OnPointerClick when released over the same object with no drag begun, and OnEndDrag.
// When no interface element is hit at the press, the world raycaster (if one is set) is asked
// and the same events go to the 3D object it returns. Pointer events of a frame are sent at the
// start of the frame, before FixedUpdate and Update. Added to the world by the first Canvas;
// the static functions act on the current world's system (adding it when missing).
class EventSystem : public WorldSystem {
public:
    // The system of `world` (or of the current world), added when missing.
    static EventSystem& Of(World& world);
    static EventSystem& Get();

    int order() const override { return -100; }
    void BeginFrame() override;

    // True when the primary pointer (the mouse, or finger 0) is over an interface element.
    static bool IsPointerOverUI();
    // True when finger `pointerId` is down and over an interface element (for 0, the mouse
    // position counts too).
    static bool IsPointerOverUI(int pointerId);
    // Every interface element under the point, top first.
    static std::vector<UiRaycastResult> RaycastAll(const glm::vec2& screenPoint);
    // The top interface element under the point (its graphic's object), or nullptr.
    static GameObject* RaycastTop(const glm::vec2& screenPoint);

    static void SetWorldRaycaster(WorldRaycaster raycaster);

    // The selected object (an input field being edited...); pressing elsewhere changes it.
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);

    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);

    // While false no pointer events are sent (pointers held are released without a click).
    static bool sendPointerEvents();
    static void SetSendPointerEvents(bool send);

    // The tracked state of a pointer that is down, or nullptr.
    static const PointerEventData* pointer(int pointerId);

private:
    struct PointerState {
        PointerEventData data;
    };

    PointerState* Find(int pointerId);
    GameObject* HitAt(const glm::vec2& point, bool* worldHit);
    void Press(int pointerId, const glm::vec2& position);
    void Move(PointerState& pointer, const glm::vec2& position);
    void Release(int pointerId, const glm::vec2& position, bool canceled);
    void Scroll(float delta);
    void Select(GameObject* object);

    std::vector<PointerState> pointers_;
    WorldRaycaster worldRaycaster_;
    Ref<GameObject> selected_;
    int dragThreshold_ = 10;
    bool sendEvents_ = true;
};

}  // namespace Engine::UI
