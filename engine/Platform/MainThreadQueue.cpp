/*
 * Passes actions from other threads to a world through a shared mailbox that can outlive it.
 * PosterOf gives a world one binding, kept in its system list, whose destructor empties the
 * mailbox; posters hold the mailbox and not the world itself. Each call to PosterOf also makes
 * that world the target of Enqueue.
 */
#include "engine/Platform/MainThreadQueue.h"

#include <mutex>

#include "engine/Core/Log.h"
#include "engine/Core/World.h"

namespace Engine {

struct MainThreadQueue::Poster::Mailbox {
    std::mutex mutex;
    World* world = nullptr;  // cleared when the world's binding goes
};

namespace {

using Mailbox = MainThreadQueue::Poster::Mailbox;

// Lives in the world's system list, so it goes with the world and unbinds its mailbox first.
class MainThreadQueueBinding final : public WorldSystem {
public:
    explicit MainThreadQueueBinding(World& world) : mailbox_(std::make_shared<Mailbox>()) {
        mailbox_->world = &world;
    }
    ~MainThreadQueueBinding() override {
        // Waits for a Post in progress to finish; after this, later posts find null and are
        // refused.
        std::lock_guard lock(mailbox_->mutex);
        mailbox_->world = nullptr;
    }
    const std::shared_ptr<Mailbox>& mailbox() const { return mailbox_; }

private:
    std::shared_ptr<Mailbox> mailbox_;
};

// The queue Enqueue posts to: the one bound last.
struct DefaultQueue {
    std::mutex mutex;
    std::shared_ptr<Mailbox> mailbox;
};

DefaultQueue& Default() {
    static DefaultQueue queue;
    return queue;
}

}  // namespace

bool MainThreadQueue::Poster::Post(std::function<void()> action) const {
    // A default-constructed poster has no mailbox, nor has the one Enqueue builds when nothing was
    // ever bound.
    if (!mailbox_) {
        return false;
    }
    std::lock_guard lock(mailbox_->mutex);
    if (!mailbox_->world) {
        return false;
    }
    // World::Post is itself thread-safe; the mailbox lock keeps the world from going meanwhile.
    mailbox_->world->Post(std::move(action));
    return true;
}

bool MainThreadQueue::Poster::alive() const {
    if (!mailbox_) {
        return false;
    }
    std::lock_guard lock(mailbox_->mutex);
    return mailbox_->world != nullptr;
}

MainThreadQueue::Poster MainThreadQueue::Current() {
    return PosterOf(World::Current());
}

MainThreadQueue::Poster MainThreadQueue::PosterOf(World& world) {
    auto* binding = world.GetSystem<MainThreadQueueBinding>();
    if (!binding) {
        binding = world.AddSystem(std::make_unique<MainThreadQueueBinding>(world));
    }
    DefaultQueue& queue = Default();
    std::lock_guard lock(queue.mutex);
    // Done on every call, even for a world already bound, so asking for its poster redirects
    // Enqueue to it.
    queue.mailbox = binding->mailbox();
    return Poster(binding->mailbox());
}

void MainThreadQueue::Bind() {
    Current();
}

void MainThreadQueue::Bind(World& world) {
    PosterOf(world);
}

bool MainThreadQueue::Enqueue(std::function<void()> action) {
    std::shared_ptr<Mailbox> mailbox;
    {
        DefaultQueue& queue = Default();
        // Only the pointer is copied under this lock; it is released before Post takes the mailbox
        // lock, so the two are not held together.
        std::lock_guard lock(queue.mutex);
        mailbox = queue.mailbox;
    }
    if (!Poster(std::move(mailbox)).Post(std::move(action))) {
        Log::Error("MainThreadQueue: no live world is bound; an action was dropped");
        return false;
    }
    return true;
}

}  // namespace Engine
