/*
 * Answers the dependency check from a forced status or from the state of the data folder, and
 * keeps the process-wide cloud settings. Both live in one static state behind a mutex, so they can
 * be set and read from different threads.
 */
#include "engine/Cloud/CloudApp.h"

#include <filesystem>
#include <mutex>

#include "engine/Platform/Application.h"
#include "engine/Platform/MainThreadQueue.h"

namespace Engine::Cloud {
namespace {

struct CloudState {
    std::mutex mutex;
    std::optional<DependencyStatus> forced;
    CloudSettings settings;
};

// Built on first use, which makes it usable even from the initialisers of other static objects.
CloudState& State() {
    static CloudState state;
    return state;
}

// A forced status wins and skips the disk. The lock covers just that look, so the file system is
// queried without it.
DependencyStatus CheckNow() {
    {
        std::lock_guard lock(State().mutex);
        if (State().forced) {
            return *State().forced;
        }
    }
    const std::filesystem::path& folder = Application::persistentDataPath();
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (error || !std::filesystem::is_directory(status)) {
        return DependencyStatus::UnavailableMissing;
    }
    // Looks at the owner's write bit in the folder's mode; no trial file is written.
    if ((status.permissions() & std::filesystem::perms::owner_write) ==
        std::filesystem::perms::none) {
        return DependencyStatus::UnavailablePermission;
    }
    return DependencyStatus::Available;
}

}  // namespace

Task<DependencyStatus> CloudApp::CheckAndFixDependenciesAsync() {
    auto task = Task<DependencyStatus>::Pending();
    const DependencyStatus status = CheckNow();
    // The status is settled now but delivered through the queue, so the caller receives a pending
    // task and can attach its continuation first.
    MainThreadQueue::Current().Post([task, status] { task.SetResult(status); });
    return task;
}

CloudApp& CloudApp::DefaultInstance() {
    static CloudApp app;
    return app;
}

const char* CloudApp::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

void CloudApp::SetDependencyStatusForTests(std::optional<DependencyStatus> status) {
    std::lock_guard lock(State().mutex);
    State().forced = status;
}

void CloudApp::Configure(CloudSettings settings) {
    std::lock_guard lock(State().mutex);
    State().settings = std::move(settings);
}

CloudSettings CloudApp::settings() {
    // The copy is made under the lock, so a concurrent Configure cannot change it halfway.
    std::lock_guard lock(State().mutex);
    return State().settings;
}

}  // namespace Engine::Cloud
