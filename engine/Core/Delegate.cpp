/*
 * Issues increasing ids from 1, atomically, so callbacks have distinct identities.
 */
#include "engine/Core/Delegate.h"

namespace Engine::detail {

std::uint64_t NextCallbackId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Engine::detail
