#pragma once

#include <functional>
#include <memory>

namespace Engine {

class World;

// Hands work from any thread to the main thread: actions run in the order they were enqueued, on
// the main thread, in the bound world's next frame (its main-thread step, after LateUpdate). A
// queue is bound to one world; once that world is gone, enqueued actions are dropped.
//
//     MainThreadQueue::Bind();                       // main thread, once per world
//     std::thread([] { MainThreadQueue::Enqueue([] { /* main thread */ }); }).detach();
class MainThreadQueue {
public:
    // A copyable handle to one world's queue that any thread may keep and post through.
    class Poster {
    public:
        Poster() = default;
        // Queues `action`; false (and `action` dropped) when the world is gone or unbound.
        bool Post(std::function<void()> action) const;
        // The bound world still exists.
        bool alive() const;

        // Opaque: one world's slot, cleared when that world goes.
        struct Mailbox;
        explicit Poster(std::shared_ptr<Mailbox> mailbox) : mailbox_(std::move(mailbox)) {}

    private:
        std::shared_ptr<Mailbox> mailbox_;
    };

    // Main thread: binds the queue to the current world (idempotent) and makes it the one that
    // Enqueue posts to. Throws std::logic_error when there is no world. New worlds of the app and
    // the test world are bound as they are made (InstallDefaultSystems).
    static void Bind();
    static void Bind(World& world);
    // Main thread: a handle to the current world's queue (binding it first).
    static Poster Current();
    // Any thread: queues `action` on the most recently bound world that still exists; false
    // (with an error logged) when there is none.
    static bool Enqueue(std::function<void()> action);

private:
    static Poster PosterOf(World& world);
};

}  // namespace Engine
