#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Cloud/IsoTime.h"
#include "engine/Core/World.h"

namespace Engine::Cloud {

// One event parameter: a name with a text, whole-number or floating-point value.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    Parameter(std::string n, std::string text) : name(std::move(n)), value(std::move(text)) {}
    Parameter(std::string n, const char* text) : name(std::move(n)), value(std::string(text)) {}
    template <class T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)Parameter(std::string n, T number)
        : name(std::move(n)), value(static_cast<std::int64_t>(number)) {}
    template <class T>
    requires std::is_floating_point_v<T> Parameter(std::string n, T number)
        : name(std::move(n)), value(static_cast<double>(number)) {}
};

struct AnalyticsSettings {
    // Holds events.jsonl (and its rotated predecessors) and the upload queue.
    std::filesystem::path folder;
    // Where event batches are posted as {"events": [...]}; empty: events stay on this device.
    std::string endpoint;
    std::size_t maxFileBytes = 1024 * 1024;  // events.jsonl is rotated before it grows past this
    int keptFiles = 3;                       // events.jsonl, events.1.jsonl, events.2.jsonl
    std::size_t maxQueuedEvents = 1000;      // the upload queue drops its oldest beyond this
    std::size_t batchSize = 50;
    std::chrono::milliseconds uploadInterval{10000};  // wait before posting a part batch
    std::chrono::milliseconds uploadTimeout{5000};
    // Failed posts back off exponentially from uploadInterval up to this, each wait drawn at
    // random between half and all of its step (jitter), so devices do not retry in step.
    std::chrono::milliseconds maxRetryDelay{300000};
    std::function<SystemTime()> clock;  // the wall clock (tests set their own)
    // The uploader's monotonic clock. Tests set their own and call WakeUploader after stepping
    // it; the uploader then acts on the new time.
    std::function<std::chrono::steady_clock::time_point()> uploadClock;
    std::optional<std::uint32_t> jitterSeed;  // fixed in tests; random otherwise
};

// The analytics service. Every accepted event becomes one JSON line in
// <folder>/events.jsonl: {"time": ISO-8601 UTC, "name": ..., "params": {...}}. With an endpoint,
// events also go to a bounded upload queue kept on disk (so it survives restarts) that a worker
// thread posts in batches, backing off while the endpoint fails (one log line per back-off
// step). Lines are appended whole (one write each); a queue line that does not read as an event
// (a kill mid-append on an older build, a damaged file) is skipped and counted when the queue is
// loaded, so every batch posted is valid JSON.
//
// Limits, as analytics services usually set them: names of events and parameters are 1 to 40
// letters, digits and underscores starting with a letter; at most 25 parameters; text values up
// to 100 characters. An event with a bad name is dropped; a bad parameter is dropped from its
// event; both are reported in the log, never thrown. Every call is safe from any thread.
class Analytics final : public WorldSystem {
public:
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kParameterSuccess = "success";
    static constexpr const char* kParameterValue = "value";
    static constexpr const char* kParameterCurrency = "currency";
    static constexpr std::size_t kMaxNameLength = 40;
    static constexpr std::size_t kMaxParameters = 25;
    static constexpr std::size_t kMaxTextLength = 100;

    explicit Analytics(AnalyticsSettings settings);
    ~Analytics() override;

    // The current world's service, made on first use in <data folder>/analytics with the endpoint
    // of CloudApp::settings(). Main thread.
    static Analytics& Instance();

    // Records the event; false when it was dropped (bad name, collection off).
    bool LogEvent(std::string_view name);
    bool LogEvent(std::string_view name, std::vector<Parameter> parameters);
    // On by default; while off, events are dropped.
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const;

    static bool IsValidName(std::string_view name);

    std::filesystem::path eventsFile() const;
    std::filesystem::path uploadQueueFile() const;
    std::size_t queuedForUpload() const;
    // Asks the uploader to post now and waits until that attempt ended (true) or `timeout`
    // passed. For tests and the app's exit.
    bool FlushUploads(std::chrono::milliseconds timeout);
    // Tests with their own upload clock: wake the uploader after stepping the clock, then wait
    // until it has done what was due and waits again (true) or `timeout` passed.
    void WakeUploader();
    bool WaitUploaderIdle(std::chrono::milliseconds timeout);
    // Posts attempted since the start (tests, diagnostics).
    std::size_t uploadAttempts() const;

private:
    struct Queued {
        std::uint64_t sequence;
        std::string line;
    };

    using UploadTime = std::chrono::steady_clock::time_point;

    void Append(const std::string& line);
    UploadTime UploadNow() const;
    // Whether the uploader has something to do now. Under mutex_.
    bool UploadDue(UploadTime nextAttempt) const;
    // The back-off step after the `failures`-th failure in a row: uploadInterval doubled per
    // failure, capped at maxRetryDelay; the wait is drawn from its upper half (RetryDelay).
    std::chrono::milliseconds BackoffStep(int failures) const;
    std::chrono::milliseconds RetryDelay(int failures);
    void Rotate();
    void LoadQueue();
    void SaveQueue();
    void UploadLoop();

    AnalyticsSettings settings_;
    mutable std::mutex mutex_;
    bool enabled_ = true;
    std::uintmax_t fileBytes_ = 0;
    std::deque<Queued> queue_;
    std::uint64_t nextSequence_ = 1;
    bool overflowReported_ = false;
    // Uploader state, guarded by mutex_.
    std::condition_variable wake_;
    std::condition_variable attempted_;
    bool stopping_ = false;
    bool backlogAtStart_ = false;
    std::uint64_t flushRequests_ = 0;
    std::uint64_t flushesServed_ = 0;
    int failures_ = 0;  // posts failed in a row
    std::size_t attempts_ = 0;
    bool idle_ = false;  // the uploader waits with nothing due
    std::minstd_rand jitter_;
    std::atomic<bool> abortTransfer_{false};
    std::thread uploader_;
};

}  // namespace Engine::Cloud
