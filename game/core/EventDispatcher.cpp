/*
 * Keeps one shared callback list per event in a single map and walks that list when the event is
 * posted. Registering creates a list with its first callback, and the removal paths drop a list
 * once it is empty, so an event's presence in the map means it has listeners. Callbacks may change
 * the map or the list during a post, which is why PostEvent holds its own share and checks its
 * position again after a failure.
 */
#include "game/core/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/Core/Log.h"

namespace Halvek {

std::map<EventID, std::shared_ptr<EventDispatcher::CallbackList>>& EventDispatcher::Listeners() {
    static std::map<EventID, std::shared_ptr<CallbackList>> listeners;
    return listeners;
}

void EventDispatcher::RegisterListener(EventID id, EventCallback callback) {
    auto& listeners = Listeners();
    if (auto found = listeners.find(id); found != listeners.end()) {
        found->second->push_back(std::move(callback));
        return;
    }
    listeners.emplace(id, std::make_shared<CallbackList>(CallbackList{std::move(callback)}));
}

void EventDispatcher::PostEvent(EventID id, Engine::Component* sender, std::any payload) {
    auto& listeners = Listeners();
    auto found = listeners.find(id);
    if (found == listeners.end()) {
        return;
    }
    // Held here so the list outlives a callback that removes the event from the map.
    const std::shared_ptr<CallbackList> list = found->second;
    // Fixed before the first call, so a listener added during the post waits for the next one. The
    // loop also tests the current size, because a callback may shorten the list.
    auto count = static_cast<std::ptrdiff_t>(list->size());
    for (std::ptrdiff_t i = 0; i < count && i < static_cast<std::ptrdiff_t>(list->size()); ++i) {
        // A copy: the callback may add to or remove from the list while it runs.
        const EventCallback callback = (*list)[static_cast<std::size_t>(i)];
        std::string message;
        try {
            callback(sender, payload);
            continue;
        } catch (const std::exception& error) {
            message = error.what();
        } catch (...) {
            message = "unknown error";
        }
        Engine::Log::Error("Error when PostEvent : {0}, message : {1}", ToString(id), message);
        // Normally still at i; a callback that edited the list may have moved it.
        auto entry = list->end();
        if (i < static_cast<std::ptrdiff_t>(list->size()) && list->begin()[i] == callback) {
            entry = list->begin() + i;
        } else {
            entry = std::find(list->begin(), list->end(), callback);
        }
        if (entry != list->end()) {
            list->erase(entry);
        }
        // The next callback has moved into slot i, so both step back. With A, B, C and B throwing
        // at i = 1, the list becomes A, C, count drops to 2, and the loop goes on at i = 1 with C.
        --i;
        --count;
        if (list->empty()) {
            // Looked up again because the callback may have erased the entry behind `found`. If it
            // also registered the event anew, the map holds a different list, which must stay.
            if (auto current = listeners.find(id);
                current != listeners.end() && current->second == list) {
                listeners.erase(current);
            }
        }
    }
}

void EventDispatcher::RemoveListener(EventID id, const EventCallback& callback) {
    auto& listeners = Listeners();
    auto found = listeners.find(id);
    if (found == listeners.end()) {
        Engine::Log::Warning("RemoveListener, event : {0}, no listener found", ToString(id));
        return;
    }
    CallbackList& list = *found->second;
    if (auto entry = std::find(list.begin(), list.end(), callback); entry != list.end()) {
        list.erase(entry);
        if (list.empty()) {
            listeners.erase(found);
        }
    }
}

void EventDispatcher::RemoveListener(EventID id) {
    auto& listeners = Listeners();
    auto found = listeners.find(id);
    if (found == listeners.end()) {
        Engine::Log::Warning("RemoveListener, event : {0}, no listener found", ToString(id));
        return;
    }
    // Drops only the map's share: a post already walking this list still calls its remaining
    // callbacks.
    listeners.erase(found);
}

void EventDispatcher::RemoveRedundancies() {
    auto& listeners = Listeners();
    for (auto it = listeners.begin(); it != listeners.end();) {
        std::erase_if(*it->second,
                      [](const EventCallback& callback) { return !callback.IsTargetAlive(); });
        // Erasing invalidates the iterator, so the loop continues from the one that erase returns.
        it = it->second->empty() ? listeners.erase(it) : std::next(it);
    }
}

void EventDispatcher::ClearAllListener() {
    Listeners().clear();
}

std::size_t EventDispatcher::ListenerCount(EventID id) {
    auto& listeners = Listeners();
    auto found = listeners.find(id);
    return found == listeners.end() ? 0 : found->second->size();
}

bool EventDispatcher::HasEvent(EventID id) {
    return Listeners().contains(id);
}

}  // namespace Halvek
