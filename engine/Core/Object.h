#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object;

// Shared between an object and every handle to it; cleared when the object is freed.
struct ObjectSlot {
    Object* object = nullptr;
};

// Base of everything the world owns (game objects and components). Not copyable: identity matters.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused.
    std::uint64_t GetInstanceID() const { return instanceId_; }

    // The shared slot that handles (`Ref`) watch.
    const std::shared_ptr<ObjectSlot>& slot() const { return slot_; }

    // True once Destroy was asked for; the object is freed at the end of the frame.
    bool isDestroying() const { return destroying_; }

protected:
    friend class World;
    bool destroying_ = false;

private:
    std::uint64_t instanceId_;
    std::shared_ptr<ObjectSlot> slot_;
};

}  // namespace Engine
