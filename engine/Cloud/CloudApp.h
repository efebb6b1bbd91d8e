#pragma once

#include <optional>
#include <string>

#include "engine/Cloud/Task.h"

namespace Engine::Cloud {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// Where the cloud services talk to; the app fills it from the command line.
struct CloudSettings {
    std::string remoteConfigAddress;  // --remote-config: http(s) address or file; empty: none
    std::string analyticsEndpoint;    // --analytics-endpoint: where event batches are posted
};

// The cloud SDK's application object and the gate in front of every cloud service: the
// dependency check. On the desktop the services need nothing more than the data folder, so the
// check reports Available (the data folder being writable), unless a test switch says otherwise.
class CloudApp {
public:
    // Checks what the cloud services need (a phone would also try to fix it). The task completes
    // on the main thread in a later frame with the status. Main thread.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // The default application object; the services are usable once a check reported Available.
    static CloudApp& DefaultInstance();
    const std::string& name() const { return name_; }

    static const char* StatusName(DependencyStatus status);

    // Test switch: every later check reports `status` (nullopt: check for real again).
    static void SetDependencyStatusForTests(std::optional<DependencyStatus> status);

    // Process-wide settings, read when a service is first made in a world.
    static void Configure(CloudSettings settings);
    static CloudSettings settings();

private:
    std::string name_ = "[DEFAULT]";
};

}  // namespace Engine::Cloud
