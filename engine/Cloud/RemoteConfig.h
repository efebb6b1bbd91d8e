#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Cloud/IsoTime.h"
#include "engine/Cloud/Task.h"
#include "engine/Core/World.h"
#include "engine/Platform/WebWorker.h"

namespace Engine::Cloud {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

// What the service knows about its last fetch.
struct ConfigInfo {
    // Failure with reason None until the first fetch of this run ends.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // When the values last fetched (or the cached ones being served) came from the source; the
    // epoch when there are none.
    SystemTime fetchTime{};
    // While throttled: when real fetches are taken again.
    SystemTime throttledEndTime{};
    // Why the last fetch failed, for people (empty unless it failed).
    std::string lastFetchError;
};

enum class ValueSource { Static, Default, Remote };

// One key's current value as text.
struct ConfigValue {
    std::string stringValue;
    ValueSource source = ValueSource::Static;
};

struct RemoteConfigSettings {
    // An http(s) address (fetched with libcurl) or a file (file:// or a path); empty: no source,
    // every fetch fails at once as if offline.
    std::string address;
    // Where the activated values are kept for later starts (activated.json).
    std::filesystem::path cacheFolder;
    // False: the cache is read but never written (a check of a configuration leaves the
    // player's data folder as it was).
    bool writeCache = true;
    // Bound of one fetch; an unreachable source fails within it.
    std::chrono::milliseconds fetchTimeout{3000};
    // Real fetches closer together than this are throttled.
    std::chrono::seconds minimumFetchInterval{60};
    std::size_t maxDocumentBytes = 1024 * 1024;
    // The wall clock (tests set their own).
    std::function<SystemTime()> clock;
};

// The remote-configuration service. The source is a JSON object whose members are the keys: a
// string member is the key's text, any other member (object, array, number, boolean) stands for
// its JSON text. Fetched values wait until activated; activated ones are cached in the data folder
// and served by later starts until a newer fetch is activated. GetValue gives the activated value,
// else the registered default, else empty text.
//
// Threads: every call is safe from any thread. Work runs on the service's worker thread, and
// tasks complete there (continuations too). Tasks still pending when the service goes with its
// world are abandoned; Shutdown, by contrast, lets them finish or cancels them.
class RemoteConfig final : public WorldSystem {
public:
    explicit RemoteConfig(RemoteConfigSettings settings);
    ~RemoteConfig() override;

    // The current world's service, made on first use from CloudApp::settings() with the cache in
    // <data folder>/remote-config. Main thread.
    static RemoteConfig& Instance();
    // Fetches and activates once, logging both (the app does this at start when a source is set).
    static void StartupFetch();

    // Registers the defaults (replacing earlier ones); completes after the work queued before it.
    Task<> SetDefaultsAsync(std::map<std::string, std::string> defaults);
    // Fetches from the source unless values fetched within `minimumCacheAge` exist (then those
    // serve). Completes when done; faults when the source fails, is offline or none, or the
    // service is throttled (see info()); cancelled when the service shuts down first.
    Task<> FetchAsync(std::chrono::seconds minimumCacheAge);
    // Makes the last fetched values the active ones and caches them; true when anything newer was
    // activated.
    Task<bool> ActivateAsync();

    ConfigValue GetValue(std::string_view key) const;
    // Every key with an active or default value, sorted.
    std::vector<std::string> Keys() const;
    ConfigInfo info() const;
    const std::string& address() const { return settings_.address; }

    // Gives queued and running work up to `timeout` to end, then cancels what is left (its
    // continuations run on this thread) and stops the worker. Main thread, before the world goes.
    void Shutdown(std::chrono::milliseconds timeout);

private:
    struct Fetched {
        std::map<std::string, std::string> values;
        SystemTime time{};
    };

    SystemTime Now() const;
    void Fetch(const Task<>& task, std::chrono::seconds minimumCacheAge);
    void Activate(const Task<bool>& task);
    void LoadCache();
    void SaveCache(const Fetched& active);
    template <class T>
    void Track(const Task<T>& task);

    RemoteConfigSettings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::optional<Fetched> active_;
    std::optional<Fetched> fetched_;
    std::optional<SystemTime> lastRealFetch_;
    ConfigInfo info_;
    struct PendingTask {
        std::function<bool()> ended;
        std::function<void()> cancel;
    };
    std::vector<PendingTask> pending_;  // for Shutdown
    WebWorker worker_;
};

}  // namespace Engine::Cloud
