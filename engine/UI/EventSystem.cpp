/*
 * Turns each frame's touches and scroll into handler calls on game objects. BeginFrame drives it:
 * it updates the layout, cancels tracked pointers whose touch is gone, feeds each touch by its
 * phase to Press, Move or Release, and ends with Scroll. Press chooses the press and drag targets
 * and stores them in a PointerState; Move and Release read them back, so later events go to the
 * objects chosen at the press even after the pointer has left them. FindHandler picks the
 * receiving object, and Execute calls its components and logs a std::exception instead of letting
 * it stop the frame's remaining events.
 */
#include "engine/UI/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/Core/Log.h"
#include "engine/Core/TypeName.h"
#include "engine/Platform/Input.h"
#include "engine/UI/CanvasSystem.h"
#include "engine/UI/Graphic.h"

namespace Engine::UI {
namespace {

template <class Handler>
bool HasHandler(const GameObject* object) {
    for (const auto& component : object->components()) {
        if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The nearest object from `start` up through its parents with an active handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* object = start; object; object = object->parentObject()) {
        if (!object->isDestroying() && HasHandler<Handler>(object)) {
            return object;
        }
    }
    return nullptr;
}

// Calls every active handler on `target`; returns whether there was one.
template <class Handler, class Fn>
bool Execute(GameObject* target, Fn&& call) {
    if (!target || target->isDestroying()) {
        return false;
    }
    // Gathers the handlers before calling any, because a call may add components to the target and
    // so disturb a loop still running over components().
    std::vector<std::pair<Component*, Handler*>> handlers;
    for (const auto& component : target->components()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get())) {
            handlers.emplace_back(component.get(), handler);
        }
    }
    bool any = false;
    for (auto [component, handler] : handlers) {
        // Asked again just before each call, since an earlier handler in this loop may have
        // disabled or destroyed this component.
        if (!component->isActiveAndEnabled() || component->isDestroying()) {
            continue;
        }
        // Set before the call, so a handler that throws still counts as present.
        any = true;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error("Exception in a pointer handler of {} on '{}': {}",
                       DemangledName(typeid(*component)), target->name(), e.what());
        }
    }
    return any;
}

// Delivers to one object only, the nearest with an active handler. Nothing is passed further up,
// even when that handler throws, and the object is still returned so that Press can record it as
// the pressed one.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& call) {
    GameObject* target = FindHandler<Handler>(start);
    if (target) {
        Execute<Handler>(target, call);
    }
    return target;
}

}  // namespace

EventSystem& EventSystem::Of(World& world) {
    if (auto* system = world.GetSystem<EventSystem>()) {
        return *system;
    }
    return *world.AddSystem(std::make_unique<EventSystem>());
}

EventSystem& EventSystem::Get() {
    return Of(World::Current());
}

EventSystem::PointerState* EventSystem::Find(int pointerId) {
    for (PointerState& p : pointers_) {
        if (p.data.pointerId == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

std::vector<UiRaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<UiRaycastResult> hits;
    auto* canvases = World::Current().GetSystem<CanvasSystem>();
    if (!canvases) {
        return hits;
    }
    std::vector<DrawEntry> entries;
    canvases->CollectGraphics(entries);
    // The entries come in drawing order, so walking them backwards puts the topmost graphic first.
    // RaycastTop depends on this when it takes the front of the list.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget() || it->graphic->isDestroying()) {
            continue;
        }
        if (it->clipped && !it->clip.Contains(screenPoint)) {
            continue;
        }
        if (it->graphic->Raycast(screenPoint)) {
            hits.push_back({it->graphic->gameObject(), it->graphic});
        }
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(const glm::vec2& screenPoint) {
    const std::vector<UiRaycastResult> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverUI() {
    return IsPointerOverUI(0);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    // A touch with this id settles the answer alone. The mouse position is used only for id 0, and
    // only when no touch carries that id.
    for (const Touch& touch : Input::touches()) {
        if (touch.fingerId == pointerId) {
            return RaycastTop(touch.position) != nullptr;
        }
    }
    return pointerId == 0 && RaycastTop(Input::mousePosition()) != nullptr;
}

void EventSystem::SetWorldRaycaster(WorldRaycaster raycaster) {
    Get().worldRaycaster_ = std::move(raycaster);
}

GameObject* EventSystem::currentSelectedGameObject() {
    return Get().selected_.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    Get().Select(object);
}

int EventSystem::pixelDragThreshold() {
    return Get().dragThreshold_;
}

void EventSystem::SetPixelDragThreshold(int pixels) {
    // Move squares the threshold, so a negative value would act like its positive twin, -5 the
    // same as 5. Clamped to 0, it means that any movement starts a drag.
    Get().dragThreshold_ = std::max(0, pixels);
}

bool EventSystem::sendPointerEvents() {
    return Get().sendEvents_;
}

void EventSystem::SetSendPointerEvents(bool send) {
    Get().sendEvents_ = send;
}

const PointerEventData* EventSystem::pointer(int pointerId) {
    PointerState* state = Get().Find(pointerId);
    // This points into pointers_, so it must not be kept: the next press or release can move or
    // erase the entry.
    return state ? &state->data : nullptr;
}

void EventSystem::Select(GameObject* object) {
    GameObject* previous = selected_.Get();
    if (previous == object) {
        return;
    }
    // Stored before the callbacks run, so OnDeselect and OnSelect already see the new object as
    // the current selection.
    selected_ = object;
    if (previous) {
        Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    }
    if (object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

// Interface elements win over the world: the world raycaster is asked only when no graphic is hit.
// The flag is written on every path, and a raycaster that throws a std::exception counts as
// hitting nothing.
GameObject* EventSystem::HitAt(const glm::vec2& point, bool* worldHit) {
    *worldHit = false;
    if (GameObject* ui = RaycastTop(point)) {
        return ui;
    }
    if (worldRaycaster_) {
        GameObject* hit = nullptr;
        try {
            hit = worldRaycaster_(point);
        } catch (const std::exception& e) {
            Log::Error("Exception in the world raycaster: {}", e.what());
        }
        *worldHit = hit != nullptr;
        return hit;
    }
    return nullptr;
}

void EventSystem::Press(int pointerId, const glm::vec2& position) {
    // Built as a local and added to pointers_ only at the end, so during the press handlers
    // pointer() does not find this pointer yet.
    PointerState state;
    PointerEventData& data = state.data;
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    data.eligibleForClick = true;
    GameObject* hit = HitAt(position, &data.worldHit);
    data.rawPointerPress = hit;
    data.pointerCurrentRaycast = hit;

    // Pressing anything else ends the selection; a selectable interface element takes it.
    Select(data.worldHit ? nullptr : FindHandler<ISelectHandler>(hit));

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no down handler, the nearest click handler becomes the pressed object. Release needs
    // this to have something to compare against, and it lets plain clickable objects receive a
    // click.
    if (!pressed) {
        pressed = FindHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = pressed;
    // Looked up separately from the pressed object, so the two may differ: pressing a button
    // inside a draggable list can record the button as pressed and the list as the drag target.
    GameObject* drag = FindHandler<IDragHandler>(hit);
    data.pointerDrag = drag;
    // Sent at the press, before Move has tested useDragThreshold or the distance travelled.
    if (drag) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    pointers_.push_back(std::move(state));
}

void EventSystem::Move(PointerState& pointer, const glm::vec2& position) {
    PointerEventData& data = pointer.data;
    data.delta = position - data.position;
    data.position = position;
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) {
        return;
    }
    if (!data.dragging) {
        const glm::vec2 travel = position - data.pressPosition;
        const float threshold = static_cast<float>(dragThreshold_);
        // Compares squared lengths to avoid a square root. With the default threshold of 10, a
        // travel of (6, 8) gives 100 >= 100 and begins the drag, while (6, 7) gives 85 and does
        // not. The test against zero keeps a still pointer from starting a drag when the threshold
        // is 0 or not used.
        const bool begin =
            travel != glm::vec2(0.0f) &&
            (!data.useDragThreshold || glm::dot(travel, travel) >= threshold * threshold);
        if (!begin) {
            return;
        }
        data.dragging = true;
        // Once a drag has begun, the release can no longer click, even if the pointer returns to
        // where it was pressed.
        data.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A press handler that is not the dragged object lets go when the drag takes over.
        GameObject* pressed = data.pointerPress.Get();
        // When the pressed object is itself the drag target it stays pressed and gets its
        // OnPointerUp at the release. Otherwise clearing pointerPress keeps Release from sending a
        // second one.
        if (pressed && pressed != drag) {
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
        }
    }
    // Also reached in the frame the drag begins, so OnBeginDrag is normally followed at once by
    // the first OnDrag.
    if (data.delta != glm::vec2(0.0f)) {
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(int pointerId, const glm::vec2& position, bool canceled) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const PointerState& p) { return p.data.pointerId == pointerId; });
    if (it == pointers_.end()) {
        return;
    }
    PointerState state = std::move(*it);
    // The entry leaves pointers_ before any handler runs, so pointer() returns nullptr for this
    // finger during the up, click and end-drag calls.
    pointers_.erase(it);
    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    bool worldHit = false;
    GameObject* over = canceled ? nullptr : HitAt(position, &worldHit);
    data.pointerCurrentRaycast = over;

    GameObject* pressed = data.pointerPress.Get();
    if (pressed) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    // The click is judged by handler, not by graphic: pressing a button's label and releasing over
    // its icon still clicks, as both lead up to the same click handler. A nearer click handler
    // under the release point prevents it.
    if (pressed && data.eligibleForClick && !canceled &&
        FindHandler<IPointerClickHandler>(over) == pressed) {
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        if (GameObject* drag = data.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
}

void EventSystem::Scroll(float delta) {
    const glm::vec2 point = Input::mousePosition();
    // Scrolling asks only the interface, never the world raycaster, and uses a temporary event
    // that belongs to no tracked pointer.
    GameObject* hit = RaycastTop(point);
    PointerEventData data;
    data.position = point;
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = hit;
    ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::BeginFrame() {
    // Comes before all hit tests of the frame, and runs even while pointer events are switched
    // off.
    if (auto* canvases = World::Current().GetSystem<CanvasSystem>()) {
        canvases->UpdateLayout();
    }
    const std::vector<Touch>& touches = Input::touches();
    // Scroll is dropped as well, while the current selection stays as it is.
    if (!sendEvents_) {
        // Let go of held pointers without sending anything.
        pointers_.clear();
        return;
    }
    // Pointers that vanished without an end (input reset) are released as canceled.
    for (std::size_t i = pointers_.size(); i-- > 0;) {
        const int id = pointers_[i].data.pointerId;
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [id](const Touch& t) { return t.fingerId == id; });
        if (!present) {
            Release(id, pointers_[i].data.position, true);
        }
    }
    for (const Touch& touch : touches) {
        PointerState* tracked = Find(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A new press for a finger that is still tracked first cancels the old one, which
                // keeps one entry per finger id, as Find expects.
                if (tracked) {
                    Release(touch.fingerId, tracked->data.position, true);
                }
                Press(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (tracked) {
                    Move(*tracked, touch.position);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!tracked) {
                    // Pressed and released within one frame.
                    Press(touch.fingerId, touch.position);
                    tracked = Find(touch.fingerId);
                }
                // Moving first lets a drag receive the last stretch of motion, or even begin,
                // before it ends. It also leaves the position up to date, so the release handlers
                // see a delta of zero.
                Move(*tracked, touch.position);
                Release(touch.fingerId, touch.position, touch.phase == TouchPhase::Canceled);
                break;
        }
    }
    if (const float scroll = Input::mouseScrollDelta(); scroll != 0.0f) {
        Scroll(scroll);
    }
}

}  // namespace Engine::UI
