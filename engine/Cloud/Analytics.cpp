/*
 * Turns accepted events into JSON lines and appends each to a size-limited log on the calling
 * thread and, when an endpoint is set, to a bounded upload queue mirrored on disk. A worker thread
 * posts the front of that queue in batches and removes the entries once a post succeeds. mutex_
 * guards the queue, the log size and the uploader's state; the worker gives it up only while it
 * waits or posts. wake_ tells the worker to look again, and attempted_ tells blocked callers that
 * an attempt ended or nothing is due. The constructor loads the queue before starting the worker,
 * and the destructor joins it.
 */
#include "engine/Cloud/Analytics.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/EventQueue.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine::Cloud {
namespace {

constexpr const char* kEventsFile = "events.jsonl";
constexpr const char* kQueueFile = "upload-queue.jsonl";

// Index 0 is the live file and higher numbers are older, so 2 gives events.2.jsonl.
std::filesystem::path RotatedName(const std::filesystem::path& folder, int index) {
    return index == 0 ? folder / kEventsFile : folder / fmt::format("events.{}.jsonl", index);
}

// Appends `line` and its line end with one write, so a kill leaves the line whole or absent.
// Returns the error text, empty on success.
std::string AppendLine(const std::filesystem::path& path, const std::string& line) {
    const std::string whole = line + '\n';
    // O_APPEND places the data at the current end of the file, and O_CREAT makes a new file after
    // Rotate has moved the old one away.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::strerror(errno);
    }
    std::string_view rest = whole;
    std::string error;
    // A short write goes on with the remaining bytes; EINTR means nothing was written, so the same
    // bytes are tried again.
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
    return error;
}

}  // namespace

// The order matters: the folder must exist before files in it are measured or read, and the thread
// starts last because it uses everything set up here.
Analytics::Analytics(AnalyticsSettings settings) : settings_(std::move(settings)) {
    if (!settings_.clock) {
        settings_.clock = [] { return std::chrono::system_clock::now(); };
    }
    if (!settings_.uploadClock) {
        settings_.uploadClock = [] { return std::chrono::steady_clock::now(); };
    }
    // A fixed seed makes the sequence of retry delays repeatable.
    jitter_.seed(settings_.jitterSeed ? *settings_.jitterSeed : std::random_device{}());
    // Rotate counts down from keptFiles - 1, which must not be negative. A batch size of 0 would
    // post empty batches that never shorten the queue.
    settings_.keptFiles = std::max(1, settings_.keptFiles);
    settings_.batchSize = std::max<std::size_t>(1, settings_.batchSize);
    std::error_code error;
    std::filesystem::create_directories(settings_.folder, error);
    if (error) {
        Log::Error("Analytics: cannot create {}: {}", settings_.folder.string(), error.message());
    }
    // Counting goes on from the size an earlier run left, so the limit holds across restarts; a
    // file that cannot be measured, such as one not made yet, counts as 0.
    const auto size = std::filesystem::file_size(eventsFile(), error);
    fileBytes_ = error ? 0 : size;
    if (!settings_.endpoint.empty()) {
        // No lock is needed here, since the thread that shares the queue does not exist yet.
        LoadQueue();
        backlogAtStart_ = !queue_.empty();
        uploader_ = std::thread([this] { UploadLoop(); });
    }
}

Analytics::~Analytics() {
    {
        // Set under the lock, so the worker cannot check stopping_, miss the change and then go to
        // sleep after the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The worker passes this flag to WebRequest::Post. It is set before the join, which has to
    // wait for a post under way.
    abortTransfer_.store(true, std::memory_order_release);
    wake_.notify_all();
    if (uploader_.joinable()) {
        uploader_.join();
    }
    attempted_.notify_all();
}

// The endpoint is copied when the service is made, so a later CloudApp::Configure does not change
// a service that already exists in this world.
Analytics& Analytics::Instance() {
    World& world = World::Current();
    if (auto* analytics = world.GetSystem<Analytics>()) {
        return *analytics;
    }
    AnalyticsSettings settings;
    settings.folder = Application::persistentDataPath() / "analytics";
    settings.endpoint = CloudApp::settings().analyticsEndpoint;
    return *world.AddSystem(std::make_unique<Analytics>(std::move(settings)));
}

bool Analytics::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength ||
        !std::isalpha(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (char c : name) {
        // The character functions are undefined for negative values, hence the cast. The 0x80 test
        // keeps letters to ASCII whatever the locale: "level_2" passes, while "2nd" and "_x"
        // already fail on their first character.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || !(std::isalnum(u) || c == '_')) {
            return false;
        }
    }
    return true;
}

bool Analytics::LogEvent(std::string_view name) {
    return LogEvent(name, {});
}

// The name is checked before the collection switch, so a bad name is reported even while
// collection is off. True means the event was accepted; a failed file write is only logged by
// Append.
bool Analytics::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    if (!IsValidName(name)) {
        Log::Warning(
            "Analytics: event '{}' dropped: a name is 1 to {} letters, digits and underscores "
            "starting with a letter",
            name, kMaxNameLength);
        return false;
    }
    if (!collectionEnabled()) {
        return false;
    }
    if (parameters.size() > kMaxParameters) {
        Log::Warning("Analytics: event '{}' has {} parameters; the {} after the first {} dropped",
                     name, parameters.size(), parameters.size() - kMaxParameters, kMaxParameters);
        // The first ones in the caller's order stay: of 30 parameters the last 5 go, before any is
        // checked for validity.
        parameters.erase(parameters.begin() + kMaxParameters, parameters.end());
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Duplicates are looked up among the parameters accepted so far, so the first valid one wins
    // and a rejected one leaves its name free for a later one.
    for (const Parameter& parameter : parameters) {
        std::string problem;
        if (!IsValidName(parameter.name)) {
            problem = "its name is not valid";
        } else if (params.contains(parameter.name)) {
            problem = "it is named twice";
        } else if (const auto* text = std::get_if<std::string>(&parameter.value);
                   text && text->size() > kMaxTextLength) {
            problem = fmt::format("its text is longer than {} characters", kMaxTextLength);
        } else if (const auto* number = std::get_if<double>(&parameter.value);
                   number && !std::isfinite(*number)) {
            // JSON has no form for NaN or infinity; the library would write null.
            problem = "its number is not finite";
        }
        if (!problem.empty()) {
            Log::Warning("Analytics: parameter '{}' of event '{}' dropped: {}", parameter.name,
                         name, problem);
            continue;
        }
        // Assigns the type the variant holds, so whole numbers stay whole in the JSON instead of
        // turning into doubles.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    // The ordered type keeps insertion order, so each line begins with its time.
    nlohmann::ordered_json event;
    event["time"] = FormatIsoTime(settings_.clock());
    event["name"] = std::string(name);
    event["params"] = std::move(params);
    std::string line;
    try {
        // Without an indent argument dump() gives a single line, and line breaks inside texts are
        // escaped, so one event cannot spread over two lines of the file.
        line = event.dump();
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("Analytics: event '{}' dropped: {}", name, e.what());  // text not UTF-8
        return false;
    }
    Append(line);
    return true;
}

void Analytics::Append(const std::string& line) {
    bool wakeUploader = false;
    {
        // Log and queue change under one hold of the lock, so events from several threads stand in
        // the same order in both.
        std::lock_guard lock(mutex_);
        // The extra 1 is the line end. With a limit of 1000 and 950 bytes used, a line of 49 just
        // fits and one of 50 rotates first. An empty file takes a line of any length, as rotating
        // would not make more room.
        if (fileBytes_ > 0 && fileBytes_ + line.size() + 1 > settings_.maxFileBytes) {
            Rotate();
        }
        if (const std::string error = AppendLine(eventsFile(), line); error.empty()) {
            fileBytes_ += line.size() + 1;
        } else {
            Log::Error("Analytics: cannot write {}: {}", eventsFile().string(), error);
        }
        if (!settings_.endpoint.empty()) {
            // Numbers rise and are not reused during a run, so the uploader can tell which entries
            // it sent even if the front of the queue changed during the post.
            queue_.push_back({nextSequence_++, line});
            // One entry came in, so dropping one restores the limit. The first line of the file is
            // then stale and the file is rewritten; without a drop, a single append is enough.
            if (queue_.size() > settings_.maxQueuedEvents) {
                queue_.pop_front();
                if (!overflowReported_) {
                    Log::Warning(
                        "Analytics: the upload queue is full ({} events); the oldest are "
                        "dropped until uploads succeed",
                        settings_.maxQueuedEvents);
                    // Keeps the warning to one until an upload succeeds, which clears the flag.
                    overflowReported_ = true;
                }
                SaveQueue();
            } else if (const std::string error = AppendLine(uploadQueueFile(), line);
                       !error.empty()) {
                Log::Error("Analytics: cannot write {}: {}", uploadQueueFile().string(), error);
            }
            // A part batch does not wake the worker, which comes round at its own deadline. idle_
            // is cleared here rather than by the worker, so WaitUploaderIdle cannot return on the
            // old state before the worker has run.
            wakeUploader = queue_.size() >= settings_.batchSize;
            idle_ = idle_ && !wakeUploader;
        }
    }
    // Notified after the lock is released, so the worker does not wake only to block on it.
    if (wakeUploader) {
        wake_.notify_all();
    }
}

// Called with mutex_ held. The error_code overloads keep file system errors from throwing out of
// LogEvent.
void Analytics::Rotate() {
    std::error_code error;
    std::filesystem::remove(RotatedName(settings_.folder, settings_.keptFiles - 1), error);
    // Goes from the oldest down so that no rename overwrites a file still to be moved. With 3 kept
    // files, events.2 is removed, events.1 becomes events.2 and the live file becomes events.1.
    // With 1 the loop does not run.
    for (int index = settings_.keptFiles - 2; index >= 0; --index) {
        const auto from = RotatedName(settings_.folder, index);
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, RotatedName(settings_.folder, index + 1), error);
        }
    }
    if (settings_.keptFiles == 1) {
        std::filesystem::remove(eventsFile(), error);
    }
    fileBytes_ = 0;
}

// Stops new events only: the uploader does not look at this switch, so events already queued still
// go out.
void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    if (enabled_ != enabled) {
        Log::Info("Analytics: collection {}", enabled ? "on" : "off");
    }
    enabled_ = enabled;
}

bool Analytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

std::filesystem::path Analytics::eventsFile() const {
    return settings_.folder / kEventsFile;
}

std::filesystem::path Analytics::uploadQueueFile() const {
    return settings_.folder / kQueueFile;
}

// Includes events being posted at the moment, as they leave the queue only after success.
std::size_t Analytics::queuedForUpload() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

// Called by the constructor only. A missing file reads as empty text and gives an empty queue.
void Analytics::LoadQueue() {
    std::ifstream in(uploadQueueFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t skipped = 0;
    for (std::string& line : ReadEventQueue(text, skipped)) {
        queue_.push_back({nextSequence_++, std::move(line)});
    }
    bool rewrite = skipped > 0;
    // The file can hold more than the limit, for instance when the limit was lowered between runs;
    // the oldest go first.
    while (queue_.size() > settings_.maxQueuedEvents) {
        queue_.pop_front();
        rewrite = true;
    }
    if (skipped > 0) {
        Log::Warning("Analytics: {} lines of {} are not events and are skipped", skipped,
                     uploadQueueFile().string());
    }
    if (rewrite) {
        SaveQueue();  // whole lines only, so later appends start on a line of their own
    }
    if (!queue_.empty()) {
        Log::Info("Analytics: {} events from earlier runs wait for upload", queue_.size());
    }
}

// Rebuilds the whole file from queue_, which the caller must keep from changing. After a failure
// the events stay in memory, and a later save writes them all again.
void Analytics::SaveQueue() {
    std::string text;
    for (const Queued& queued : queue_) {
        text += queued.line;
        text += '\n';
    }
    try {
        AtomicFile::Write(uploadQueueFile(), text);
    } catch (const std::exception& e) {
        Log::Error("Analytics: cannot save the upload queue: {}", e.what());
    }
}

// True says that an attempt ended, not that it succeeded. Without an endpoint there is no worker,
// so waiting would only run into the timeout.
bool Analytics::FlushUploads(std::chrono::milliseconds timeout) {
    if (settings_.endpoint.empty()) {
        return true;
    }
    std::unique_lock lock(mutex_);
    // Each call waits for its own number. If an attempt serving requests up to 4 is running, this
    // call gets 5 and waits for the next one, since the running post may lack the latest events.
    const std::uint64_t ticket = ++flushRequests_;
    idle_ = false;
    wake_.notify_all();
    return attempted_.wait_for(lock, timeout,
                               [&] { return flushesServed_ >= ticket || stopping_; });
}

void Analytics::WakeUploader() {
    {
        std::lock_guard lock(mutex_);
        // Cleared before the notification, so a WaitUploaderIdle that follows waits until the
        // worker has looked at the clock again.
        idle_ = false;
    }
    wake_.notify_all();
}

bool Analytics::WaitUploaderIdle(std::chrono::milliseconds timeout) {
    if (settings_.endpoint.empty()) {
        return true;
    }
    std::unique_lock lock(mutex_);
    return attempted_.wait_for(lock, timeout, [&] { return idle_ || stopping_; });
}

std::size_t Analytics::uploadAttempts() const {
    std::lock_guard lock(mutex_);
    return attempts_;
}

Analytics::UploadTime Analytics::UploadNow() const {
    return settings_.uploadClock();
}

bool Analytics::UploadDue(UploadTime nextAttempt) const {
    // A flush overrides the back-off and counts as due even with an empty queue, so that
    // UploadLoop gets to mark it as served.
    if (stopping_ || flushRequests_ > flushesServed_) {
        return true;
    }
    if (queue_.empty()) {
        return false;
    }
    // A full batch goes at once, unless the endpoint is failing: then only the back-off counts.
    return UploadNow() >= nextAttempt || (failures_ == 0 && queue_.size() >= settings_.batchSize);
}

// With the default 10 s interval and 300 s cap, failures 1 to 6 give 10, 20, 40, 80, 160 and 300
// s. Doubling ends once the cap is reached, so a long run of failures cannot overflow the step.
std::chrono::milliseconds Analytics::BackoffStep(int failures) const {
    std::chrono::milliseconds step = settings_.uploadInterval;
    for (int i = 1; i < failures && step < settings_.maxRetryDelay; ++i) {
        step *= 2;
    }
    return std::min(step, settings_.maxRetryDelay);
}

// A step of 40000 ms gives a wait from 20000 to 40000 ms, both included. Each draw advances
// jitter_, so mutex_ must be held.
std::chrono::milliseconds Analytics::RetryDelay(int failures) {
    using std::chrono::milliseconds;
    const milliseconds step = BackoffStep(failures);
    std::uniform_int_distribution<std::int64_t> half(step.count() / 2, step.count());
    return milliseconds(half(jitter_));
}

void Analytics::UploadLoop() {
    using std::chrono::milliseconds;
    std::unique_lock lock(mutex_);
    // Events left from earlier runs go out at once.
    UploadTime nextAttempt = backlogAtStart_ ? UploadNow() : UploadNow() + settings_.uploadInterval;
    milliseconds loggedStep{0};
    while (!stopping_) {
        if (!UploadDue(nextAttempt)) {
            // Moves a passed deadline on while there is nothing to send. Otherwise the next event
            // would be posted alone at once, and the wait below would shrink to 1 ms and poll.
            if (queue_.empty() && UploadNow() >= nextAttempt) {
                nextAttempt = UploadNow() + settings_.uploadInterval;  // a part batch waits
            }
            idle_ = true;
            attempted_.notify_all();
            const auto wait = std::chrono::duration_cast<milliseconds>(nextAttempt - UploadNow());
            // The cast cuts off fractions, so less than 1 ms left would give a wait of 0 and a
            // busy loop. Early wake-ups do no harm, as the loop checks everything again.
            wake_.wait_for(lock, std::max(wait, milliseconds(1)));
            continue;
        }
        idle_ = false;
        if (stopping_) {
            break;
        }
        // Flushes asked for up to now are served by this attempt.
        const std::uint64_t serving = flushRequests_;
        // Nothing to post still answers a flush; otherwise its caller would wait out the timeout.
        if (queue_.empty()) {
            flushesServed_ = serving;
            attempted_.notify_all();
            continue;
        }
        std::vector<std::string_view> batch;
        std::uint64_t lastSequence = 0;
        for (const Queued& queued : queue_) {
            if (batch.size() == settings_.batchSize) {
                break;
            }
            batch.push_back(queued.line);
            lastSequence = queued.sequence;
        }
        const std::size_t count = batch.size();
        // The batch only views the queue's strings, so the body must be built before the unlock:
        // Append may drop the front entry during the post.
        const std::string body = EventBatch(batch);
        ++attempts_;
        // LogEvent can go on while the network is slow, as the post runs without the lock.
        lock.unlock();
        WebLimits limits;
        limits.timeout = settings_.uploadTimeout;
        limits.connectTimeout = std::min(settings_.uploadTimeout, limits.connectTimeout);
        limits.maxBytes = 64 * 1024;
        const WebResponse response =
            WebRequest::Post(settings_.endpoint, body, "application/json", limits, &abortTransfer_);
        lock.lock();
        if (response.ok) {
            // Removes by sequence, not by count. If 1 to 50 were sent and an overflow dropped 1
            // and 2 meanwhile, this removes 3 to 50; counting off 50 entries would also take 51
            // and 52, which were not sent.
            while (!queue_.empty() && queue_.front().sequence <= lastSequence) {
                queue_.pop_front();
            }
            SaveQueue();
            overflowReported_ = false;
            if (failures_ > 0) {
                Log::Info("Analytics: uploads to {} work again after {} failed attempts",
                          settings_.endpoint, failures_);
            }
            failures_ = 0;
            loggedStep = milliseconds(0);
            nextAttempt = UploadNow() + settings_.uploadInterval;
        } else if (!stopping_) {
            // A post that fails while the service is stopping is not counted or logged as a
            // failure.
            ++failures_;
            const milliseconds delay = RetryDelay(failures_);
            // One line per back-off step: once the wait is at its cap, attempts go on quietly.
            const milliseconds step = BackoffStep(failures_);
            if (step != loggedStep) {
                loggedStep = step;
                Log::Warning(
                    "Analytics: upload of {} events to {} failed ({}); attempt {}, retrying in "
                    "{} ms{}",
                    count, settings_.endpoint, response.error, failures_, delay.count(),
                    step == settings_.maxRetryDelay ? " (the longest wait; retries go on quietly)"
                                                    : "");
            }
            // The clock is read again, so the wait runs from the end of the attempt and not from
            // its start.
            nextAttempt = UploadNow() + delay;
        }
        // Failure serves the flushes too. Those asked for during the post have higher numbers and
        // lead to another attempt at once.
        flushesServed_ = serving;
        attempted_.notify_all();
    }
}

}  // namespace Engine::Cloud
