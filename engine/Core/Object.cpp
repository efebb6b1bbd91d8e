/*
 * Numbers objects from 1 and nulls their shared slot on destruction, so surviving handles read
 * null.
 */
#include "engine/Core/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId.fetch_add(1)), slot_(std::make_shared<ObjectSlot>()) {
    slot_->object = this;
}

Object::~Object() {
    slot_->object = nullptr;
}

}  // namespace Engine
