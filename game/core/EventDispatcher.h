#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "engine/Core/Delegate.h"
#include "game/core/EventID.h"

namespace Engine {
class Component;
}

namespace Halvek {

// A listener of the hub: receives the sending component (may be nullptr) and a payload (may be
// empty). Bind methods with EventCallback::Bind(this, &T::Method) so the same pair removes it.
using EventCallback = Engine::Callback<void(Engine::Component* sender, const std::any& payload)>;

// The process-wide event hub. Lives for the whole process and survives scene changes, so
// listeners remove themselves when disabled. Main thread only.
class EventDispatcher {
public:
    // Appends `callback` to the event's list (the same callback twice runs twice).
    static void RegisterListener(EventID id, EventCallback callback);

    // Calls the event's callbacks in order, up to the count the list had when the post began.
    // A callback that throws is logged ("Error when PostEvent : <event>, message : <what>") and
    // removed, and the post goes on with the next one. No listeners: nothing happens.
    static void PostEvent(EventID id, Engine::Component* sender = nullptr, std::any payload = {});

    // Removes the first callback equal to `callback` (same target and method). Logs a warning
    // when the event has no listeners.
    static void RemoveListener(EventID id, const EventCallback& callback);
    // Removes every callback of the event, whoever registered it.
    static void RemoveListener(EventID id);

    // Drops every callback whose target was destroyed and every event left without callbacks.
    static void RemoveRedundancies();
    static void ClearAllListener();

    // Callbacks registered for `id` (0 when the event has no list).
    static std::size_t ListenerCount(EventID id);
    // Whether the event has a list in the map.
    static bool HasEvent(EventID id);

private:
    using CallbackList = std::vector<EventCallback>;
    // Lists are shared so that a post keeps walking its list when a callback removes the event.
    static std::map<EventID, std::shared_ptr<CallbackList>>& Listeners();
};

// The hub's operations as calls made on behalf of a component: the component is the sender.
class EventDispatcherExtension {
public:
    static void RegisterListener(Engine::Component* listener, EventID id, EventCallback callback) {
        (void)listener;
        EventDispatcher::RegisterListener(id, std::move(callback));
    }
    static void RemoveListener(Engine::Component* listener, EventID id,
                               const EventCallback& callback) {
        (void)listener;
        EventDispatcher::RemoveListener(id, callback);
    }
    // Removes every listener of the event, the other components' too.
    static void RemoveListener(Engine::Component* listener, EventID id) {
        (void)listener;
        EventDispatcher::RemoveListener(id);
    }
    static void PostEvent(Engine::Component* sender, EventID id, std::any payload) {
        EventDispatcher::PostEvent(id, sender, std::move(payload));
    }
    static void PostEvent(Engine::Component* sender, EventID id) {
        EventDispatcher::PostEvent(id, sender);
    }
};

}  // namespace Halvek
