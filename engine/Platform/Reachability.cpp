/*
 * Answers from one process-wide flag that SetOffline writes; Application forwards to the same
 * function, so both classes give the same answer.
 */
#include "engine/Platform/Reachability.h"

#include <atomic>

#include "engine/Platform/Application.h"

namespace Engine {
namespace {
// Relaxed order suffices: the flag guards no other data, so readers need only its value.
std::atomic<bool> offlineFlag{false};
}

NetworkReachability Reachability::internetReachability() {
    return offlineFlag.load(std::memory_order_relaxed)
               ? NetworkReachability::NotReachable
               : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::SetOffline(bool offline) {
    offlineFlag.store(offline, std::memory_order_relaxed);
}

bool Reachability::offline() {
    return offlineFlag.load(std::memory_order_relaxed);
}

}  // namespace Engine

namespace Engine {
NetworkReachability Application::internetReachability() {
    return Reachability::internetReachability();
}
}  // namespace Engine
