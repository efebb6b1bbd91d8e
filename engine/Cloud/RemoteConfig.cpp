/*
 * Fetches a document of named values, holds it apart until it is activated, and answers lookups
 * from the activated values first and the app's defaults second. The Async methods return a
 * pending task and post the job that completes it to worker_. Fetch leaves its result in fetched_;
 * Activate moves it to active_ and saves it to the cache file, which the constructor reads on the
 * next start. mutex_ guards the shared values, the status and the task list, and tasks are
 * completed outside it because their continuations may call back into the service.
 */
#include "engine/Cloud/RemoteConfig.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/RemoteDocument.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Reachability.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine::Cloud {
namespace {

using Values = RemoteValues;

constexpr const char* kCacheFile = "activated.json";

// The form in which the cache file keeps a fetch time; LoadCache turns it back, so anything finer
// than a millisecond is lost.
std::int64_t Milliseconds(SystemTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigSettings settings)
    : settings_(std::move(settings)), worker_("Remote config") {
    if (!settings_.clock) {
        settings_.clock = [] { return std::chrono::system_clock::now(); };
    }
    // Makes the values of the last activation available before any fetch. No lock is needed, as no
    // job has been posted yet.
    LoadCache();
}

RemoteConfig::~RemoteConfig() {
    // Jobs hold a bare pointer to this object, so the worker is stopped before any member is
    // destroyed.
    worker_.Stop();
}

RemoteConfig& RemoteConfig::Instance() {
    World& world = World::Current();
    if (auto* config = world.GetSystem<RemoteConfig>()) {
        return *config;
    }
    RemoteConfigSettings settings;
    settings.address = CloudApp::settings().remoteConfigAddress;
    settings.cacheFolder = Application::persistentDataPath() / "remote-config";
    return *world.AddSystem(std::make_unique<RemoteConfig>(std::move(settings)));
}

// An age of 0 means that values already held, such as those from the cache, do not satisfy the
// fetch. If it fails, nothing is activated and lookups go on with the cached or default values.
void RemoteConfig::StartupFetch() {
    RemoteConfig& config = Instance();
    config.FetchAsync(std::chrono::seconds(0)).ContinueWith([&config](const Task<>& fetch) {
        if (fetch.isCompletedSuccessfully()) {
            config.ActivateAsync();
        }
    });
}

SystemTime RemoteConfig::Now() const {
    return settings_.clock();
}

template <class T>
void RemoteConfig::Track(const Task<T>& task) {
    // Ended tasks are removed whenever a new one arrives, so the list does not grow with every
    // call. The two lambdas hide the result type, which lets Task<> and Task<bool> share one list
    // for Shutdown.
    std::lock_guard lock(mutex_);
    std::erase_if(pending_, [](const PendingTask& p) { return p.ended(); });
    pending_.push_back({[task] { return task.isCompleted(); }, [task] { task.SetCancelled(); }});
}

Task<> RemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
    auto task = Task<>::Pending();
    {
        std::lock_guard lock(mutex_);
        // The new map replaces the old one whole and serves lookups before this call returns; the
        // posted job only completes the task.
        defaults_ = std::move(defaults);
    }
    Track(task);
    if (!worker_.Post([task] { task.SetResult({}); })) {
        task.SetCancelled();
    }
    return task;
}

Task<> RemoteConfig::FetchAsync(std::chrono::seconds minimumCacheAge) {
    auto task = Task<>::Pending();
    // Tracked before it is posted, so Shutdown can cancel it even if its job never runs.
    Track(task);
    // When the worker takes no job, nothing else would end the task, so it is cancelled here.
    if (!worker_.Post([this, task, minimumCacheAge] { Fetch(task, minimumCacheAge); })) {
        task.SetCancelled();
    }
    return task;
}

Task<bool> RemoteConfig::ActivateAsync() {
    auto task = Task<bool>::Pending();
    Track(task);
    if (!worker_.Post([this, task] { Activate(task); })) {
        task.SetCancelled();
    }
    return task;
}

// Chooses what to do under the lock, then acts without it. Recent values are considered first, so
// they serve even when offline; throttling is considered last and only holds back a real request.
void RemoteConfig::Fetch(const Task<>& task, std::chrono::seconds minimumCacheAge) {
    // One reading serves the age check, the throttle and the stamp on the values, which are
    // therefore dated from the start of the fetch.
    const SystemTime now = Now();
    enum class Step { ServeFetched, Refuse, FetchFromSource };
    Step step = Step::FetchFromSource;
    std::string refusal;
    {
        std::lock_guard lock(mutex_);
        // A fetched document not yet activated goes before the active one.
        const Fetched* latest = fetched_ ? &*fetched_ : (active_ ? &*active_ : nullptr);
        // With a minimum age of 3600 s, values fetched 600 s ago serve and the task succeeds at
        // once.
        if (minimumCacheAge.count() > 0 && latest && now - latest->time < minimumCacheAge) {
            step = Step::ServeFetched;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::None;
            info_.fetchTime = latest->time;
        } else if (settings_.address.empty() || Reachability::offline()) {
            step = Step::Refuse;
            refusal = settings_.address.empty() ? "no source is set (offline)" : "offline";
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        } else if (lastRealFetch_ && now < *lastRealFetch_ + settings_.minimumFetchInterval) {
            // Only a successful fetch sets lastRealFetch_, so a failed one may be repeated at
            // once, and values from the cache do not throttle the first fetch of a run. With an
            // interval of 60 s and a success at 12:00:00, a call at 12:00:40 is refused until
            // 12:01:00.
            step = Step::Refuse;
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            info_.throttledEndTime = *lastRealFetch_ + settings_.minimumFetchInterval;
            refusal = "throttled until " + FormatIsoTime(info_.throttledEndTime);
        } else {
            info_.lastFetchStatus = LastFetchStatus::Pending;
        }
        // Empty unless the fetch was refused, so this also clears the error of an earlier fetch.
        info_.lastFetchError = refusal;
    }
    switch (step) {
        case Step::ServeFetched:
            Log::Info("Remote config: values fetched within {} s serve; no fetch",
                      minimumCacheAge.count());
            task.SetResult({});
            return;
        case Step::Refuse:
            Log::Info("Remote config: fetch failed: {}", refusal);
            task.SetFaulted(refusal);
            return;
        case Step::FetchFromSource:
            break;
    }

    Log::Info("Remote config: fetching {}", settings_.address);
    WebLimits limits;
    limits.timeout = settings_.fetchTimeout;
    limits.connectTimeout = std::min(settings_.fetchTimeout, limits.connectTimeout);
    limits.maxBytes = settings_.maxDocumentBytes;
    const WebResponse response = WebRequest::Get(settings_.address, limits, &worker_.stopFlag());
    // The stop flag is checked as well, so a reply that arrives during shutdown is not stored.
    if (response.cancelled || worker_.stopping()) {
        {
            std::lock_guard lock(mutex_);
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            info_.lastFetchError = "cancelled";
        }
        task.SetCancelled();  // never under the lock: continuations call back into the service
        return;
    }
    Values values;
    // An empty string from ReadRemoteDocument means the document was read.
    std::string error = response.ok ? ReadRemoteDocument(response.body, values) : response.error;
    {
        std::lock_guard lock(mutex_);
        if (error.empty()) {
            // Replaces an earlier document that was not activated. active_ stays as it is, so
            // lookups do not change until Activate runs.
            fetched_ = Fetched{values, now};
            lastRealFetch_ = now;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::None;
            info_.fetchTime = now;
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
        info_.lastFetchError = error;
    }
    if (error.empty()) {
        Log::Info("Remote config: fetched {} values from {}", values.size(), settings_.address);
        task.SetResult({});
    } else {
        Log::Warning("Remote config: fetch from {} failed: {}", settings_.address, error);
        task.SetFaulted(error);
    }
}

void RemoteConfig::Activate(const Task<bool>& task) {
    std::optional<Fetched> activated;
    {
        std::lock_guard lock(mutex_);
        // Values stamped earlier than the active ones, as can happen after the clock was set back,
        // are discarded; equal times are accepted.
        if (fetched_ && (!active_ || fetched_->time >= active_->time)) {
            active_ = std::move(fetched_);
            // A copy, so the cache file can be written without holding up lookups.
            activated = active_;
        }
        // A moved-from optional still counts as filled, so without this the next call would
        // activate an emptied document.
        fetched_.reset();
    }
    if (!activated) {
        Log::Info("Remote config: nothing new to activate");
        task.SetResult(false);
        return;
    }
    SaveCache(*activated);
    Log::Info("Remote config: activated {} values fetched at {}", activated->values.size(),
              FormatIsoTime(activated->time));
    // Completed last, so continuations find the values active and the save already tried.
    task.SetResult(true);
}

// With a default speed of 5 and an active speed of 7 the result is 7, marked Remote. A key found
// in neither map gives a default-constructed ConfigValue.
ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (active_) {
        if (auto it = active_->values.find(std::string(key)); it != active_->values.end()) {
            return {it->second, ValueSource::Remote};
        }
    }
    if (auto it = defaults_.find(std::string(key)); it != defaults_.end()) {
        return {it->second, ValueSource::Default};
    }
    return {};
}

std::vector<std::string> RemoteConfig::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults_) {
        keys.push_back(key);
    }
    if (active_) {
        for (const auto& [key, value] : active_->values) {
            keys.push_back(key);
        }
    }
    // unique removes only neighbouring duplicates, so the names must be sorted first: defaults a,
    // b and active b, c give a, b, c.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

ConfigInfo RemoteConfig::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void RemoteConfig::Shutdown(std::chrono::milliseconds timeout) {
    if (!worker_.WaitIdle(timeout)) {
        Log::Warning("Remote config: work still running after {} ms is cancelled", timeout.count());
    }
    // The worker is stopped before the list is taken, so jobs get their chance to end their own
    // tasks first.
    worker_.Stop();
    std::vector<PendingTask> pending;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock and cancelled after it, as a continuation may call Track, which
        // locks the same mutex.
        pending.swap(pending_);
    }
    for (const PendingTask& task : pending) {
        task.cancel();  // tasks that ended meanwhile ignore it
    }
}

void RemoteConfig::LoadCache() {
    const std::filesystem::path file = settings_.cacheFolder / kCacheFile;
    try {
        const std::optional<std::string> text = AtomicFile::Read(file);
        // No cache file is the normal state before the first activation, so it is not logged.
        if (!text) {
            return;
        }
        std::int64_t fetchTimeMs = 0;
        // Filled as a local and moved to active_ only once it was read in full, so a damaged cache
        // leaves active_ empty and the defaults serve.
        Fetched active;
        if (const std::string problem = ReadRemoteCache(*text, fetchTimeMs, active.values);
            !problem.empty()) {
            throw std::runtime_error(problem);
        }
        active.time = SystemTime(std::chrono::milliseconds(fetchTimeMs));
        Log::Info("Remote config: {} cached values fetched at {} serve until a newer activation",
                  active.values.size(), FormatIsoTime(active.time));
        info_.fetchTime = active.time;
        active_ = std::move(active);
    } catch (const std::exception& e) {
        Log::Warning("Remote config: the cache {} is unusable and is ignored: {}", file.string(),
                     e.what());
    }
}

// Runs on the worker without the lock. A failure is only logged: the activation still holds for
// this run, but the next start will not find these values.
void RemoteConfig::SaveCache(const Fetched& active) {
    if (!settings_.writeCache) {
        return;
    }
    nlohmann::json cache;
    cache["fetchTime"] = Milliseconds(active.time);
    cache["values"] = active.values;
    const std::filesystem::path file = settings_.cacheFolder / kCacheFile;
    try {
        std::filesystem::create_directories(settings_.cacheFolder);
        AtomicFile::Write(file, cache.dump());
    } catch (const std::exception& e) {
        Log::Error("Remote config: cannot cache the activated values in {}: {}", file.string(),
                   e.what());
    }
}

}  // namespace Engine::Cloud
