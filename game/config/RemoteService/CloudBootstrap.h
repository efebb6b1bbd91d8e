#pragma once

#include <functional>

namespace Engine::Cloud {
class CloudApp;
}

namespace Halvek::RemoteService {

// The one gate through which every cloud service of the game waits for the cloud SDK's dependency
// check. Idle → checking → available; available is final for the run (the world), a failed check
// goes back to idle so the next request starts a new one. Main thread only.
class CloudBootstrap {
public:
    // Runs `callback` at once when the SDK is usable; otherwise at the end of the running check,
    // or of a check started now, on the main thread, whether that check succeeds or fails.
    // Requests waiting for one check run in the order they arrived.
    static void CheckAndTryInit(std::function<void()> callback);

    // The SDK is usable: a dependency check of this run reported it available.
    static bool HasInstance();
    // The SDK's default application object; nullptr until HasInstance.
    static Engine::Cloud::CloudApp* sInstance();
    // A dependency check is running.
    static bool sIsInitializing();
    // Requests waiting for the running check.
    static int WaitingCount();
};

}  // namespace Halvek::RemoteService
