#pragma once

namespace Engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// Whether the device can reach the internet. The desktop always can, unless the app runs with
// --offline (or a test says so); a phone would ask its connectivity service here. Safe from any
// thread.
class Reachability {
public:
    static NetworkReachability internetReachability();
    static bool reachable() { return internetReachability() != NetworkReachability::NotReachable; }
    // --offline: no network; fetches and downloads of network addresses fail at once.
    static void SetOffline(bool offline);
    static bool offline();
};

}  // namespace Engine
