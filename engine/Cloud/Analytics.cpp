/*
 * Checks an event on the calling thread, turns it into one line of JSON and appends that line to
 * the events file and, when an endpoint is set, to the upload queue. The queue is held twice, in
 * queue_ and in a file of the same lines, so a restart can pick up what was not yet posted. Append
 * and the uploader thread share it under mutex_, which the thread gives up during the network
 * call. Rotate and SaveQueue take no lock themselves, because their callers may already hold
 * mutex_ and it is not recursive.
 */
#include "engine/Cloud/Analytics.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Cloud/CloudApp.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine::Cloud {
namespace {

constexpr const char* kEventsFile = "events.jsonl";
constexpr const char* kQueueFile = "upload-queue.jsonl";

// Index 0 is the file being written; a higher index means an older file.
std::filesystem::path RotatedName(const std::filesystem::path& folder, int index) {
    return index == 0 ? folder / kEventsFile : folder / fmt::format("events.{}.jsonl", index);
}

}  // namespace

Analytics::Analytics(AnalyticsSettings settings) : settings_(std::move(settings)) {
    if (!settings_.clock) {
        settings_.clock = [] { return std::chrono::system_clock::now(); };
    }
    // With a batchSize of 0 the batch loop in UploadLoop would stop before its first event and
    // post an empty list, so both values are raised to at least 1.
    settings_.keptFiles = std::max(1, settings_.keptFiles);
    settings_.batchSize = std::max<std::size_t>(1, settings_.batchSize);
    std::error_code error;
    std::filesystem::create_directories(settings_.folder, error);
    if (error) {
        Log::Error("Analytics: cannot create {}: {}", settings_.folder.string(), error.message());
    }
    const auto size = std::filesystem::file_size(eventsFile(), error);
    // Counting resumes from the size left by an earlier run, so the rotation limit holds across
    // restarts. A file that does not exist yet reports an error and counts as 0.
    fileBytes_ = error ? 0 : size;
    if (!settings_.endpoint.empty()) {
        LoadQueue();
        backlogAtStart_ = !queue_.empty();
        // Started last: LoadQueue fills queue_ without the lock, which works only while no other
        // thread exists.
        uploader_ = std::thread([this] { UploadLoop(); });
    }
}

Analytics::~Analytics() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Set after stopping_, so an upload that ends because of this flag finds stopping_ already
    // true and is not logged as a failure to be retried. Without the flag, join() could wait for
    // the whole transfer.
    abortTransfer_.store(true, std::memory_order_release);
    wake_.notify_all();
    if (uploader_.joinable()) {
        uploader_.join();
    }
    // Releases callers still waiting in FlushUploads; their condition also accepts stopping_.
    attempted_.notify_all();
}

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
        const auto u = static_cast<unsigned char>(c);
        // The test against 0x80 keeps non-ASCII bytes out even where the C locale counts them as
        // letters. The cast to unsigned char is needed because isalnum is undefined for negative
        // values.
        if (u >= 0x80 || !(std::isalnum(u) || c == '_')) {
            return false;
        }
    }
    return true;
}

bool Analytics::LogEvent(std::string_view name) {
    return LogEvent(name, {});
}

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
        // The cut comes before the checks below, so an invalid parameter among the first 25 still
        // uses up a place: of 27 parameters, the last 2 go whatever the others are.
        parameters.erase(parameters.begin() + kMaxParameters, parameters.end());
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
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
            problem = "its number is not finite";
        }
        if (!problem.empty()) {
            Log::Warning("Analytics: parameter '{}' of event '{}' dropped: {}", parameter.name,
                         name, problem);
            continue;
        }
        // Visiting the variant keeps the JSON type: text stays a string, and the two number types
        // stay numbers.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    nlohmann::ordered_json event;
    event["time"] = FormatIsoTime(settings_.clock());
    event["name"] = std::string(name);
    event["params"] = std::move(params);
    std::string line;
    try {
        // Without an indent argument dump() writes a single line and escapes line breaks inside
        // text, which the one-event-per-line files depend on.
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
        std::lock_guard lock(mutex_);
        // The extra 1 is the newline. With a limit of 1000 and 950 bytes written, a line of 49
        // bytes still fits exactly, while one of 50 rotates first. An empty file is never rotated,
        // so a line longer than the limit gets written all the same.
        if (fileBytes_ > 0 && fileBytes_ + line.size() + 1 > settings_.maxFileBytes) {
            Rotate();
        }
        std::ofstream out(eventsFile(), std::ios::app | std::ios::binary);
        out << line << '\n';
        if (out) {
            fileBytes_ += line.size() + 1;
        } else {
            Log::Error("Analytics: cannot write {}", eventsFile().string());
        }
        if (!settings_.endpoint.empty()) {
            // Sequence numbers follow queue order and are not reused, so the uploader can tell
            // which entries it has sent even if the front of the queue changes meanwhile.
            queue_.push_back({nextSequence_++, line});
            if (queue_.size() > settings_.maxQueuedEvents) {
                queue_.pop_front();
                if (!overflowReported_) {
                    Log::Warning(
                        "Analytics: the upload queue is full ({} events); the oldest are "
                        "dropped until uploads succeed",
                        settings_.maxQueuedEvents);
                    overflowReported_ = true;
                }
                // Dropping the oldest entry changes the start of the file, so all of it is
                // rewritten; without a drop, appending one line is enough.
                SaveQueue();
            } else {
                std::ofstream queueOut(uploadQueueFile(), std::ios::app | std::ios::binary);
                queueOut << line << '\n';
            }
            wakeUploader = queue_.size() >= settings_.batchSize;
        }
    }
    // Notified after the lock is released, so the uploader does not wake just to block on mutex_.
    // A smaller queue needs no wake-up, since the uploader's timed wait gets to it.
    if (wakeUploader) {
        wake_.notify_all();
    }
}

// Moves the files up by one, starting from the oldest so that no rename lands on a file still to
// be moved. With keptFiles 3, events.2.jsonl is removed, then 1 becomes 2 and the current file
// becomes 1. The caller holds mutex_.
void Analytics::Rotate() {
    std::error_code error;
    std::filesystem::remove(RotatedName(settings_.folder, settings_.keptFiles - 1), error);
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

std::size_t Analytics::queuedForUpload() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Analytics::LoadQueue() {
    std::ifstream in(uploadQueueFile(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            // Loaded lines are numbered from 1 in file order, and new events continue from there,
            // so older events stay ahead of newer ones.
            queue_.push_back({nextSequence_++, line});
        }
    }
    bool trimmed = false;
    while (queue_.size() > settings_.maxQueuedEvents) {
        queue_.pop_front();
        trimmed = true;
    }
    if (trimmed) {
        // Brings the file back in line with the trimmed queue: with a limit of 1000 and 1200
        // stored lines, the first 200 go from both.
        SaveQueue();
    }
    if (!queue_.empty()) {
        Log::Info("Analytics: {} events from earlier runs wait for upload", queue_.size());
    }
}

// Replaces the queue file with the present contents of queue_. A failure is logged and leaves the
// queue in memory as it was, so uploading goes on.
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

bool Analytics::FlushUploads(std::chrono::milliseconds timeout) {
    if (settings_.endpoint.empty()) {
        return true;
    }
    std::unique_lock lock(mutex_);
    // The ticket is this call's place among the flush requests. It is taken under mutex_, so the
    // uploader either sees it before it starts to wait or is woken by the notification.
    const std::uint64_t ticket = ++flushRequests_;
    wake_.notify_all();
    // True means that an attempt ended, not that the events arrived; a failed post counts too, and
    // so does shutdown.
    return attempted_.wait_for(lock, timeout,
                               [&] { return flushesServed_ >= ticket || stopping_; });
}

void Analytics::UploadLoop() {
    using Clock = std::chrono::steady_clock;
    auto retryDelay = settings_.uploadInterval;
    std::unique_lock lock(mutex_);
    // Events left from earlier runs go out at once.
    auto nextAttempt = backlogAtStart_ ? Clock::now() : Clock::now() + settings_.uploadInterval;
    while (!stopping_) {
        wake_.wait_until(lock, nextAttempt, [&] {
            return stopping_ || flushRequests_ > flushesServed_ ||
                   (!queue_.empty() &&
                    (queue_.size() >= settings_.batchSize || Clock::now() >= nextAttempt));
        });
        if (stopping_) {
            break;
        }
        // Flushes asked for up to now are served by this attempt.
        const std::uint64_t serving = flushRequests_;
        if (queue_.empty()) {
            // With nothing to send, the flush counts as served at once; otherwise its caller would
            // wait until the timeout.
            flushesServed_ = serving;
            attempted_.notify_all();
            nextAttempt = Clock::now() + settings_.uploadInterval;
            continue;
        }
        std::string body = "{\"events\":[";
        std::uint64_t lastSequence = 0;
        std::size_t count = 0;
        for (const Queued& queued : queue_) {
            if (count == settings_.batchSize) {
                break;
            }
            // Each queued line is already a complete JSON object, so joining them with commas
            // gives a valid array without parsing them again.
            body += (count ? "," : "") + queued.line;
            lastSequence = queued.sequence;
            ++count;
        }
        body += "]}";
        // Released for the length of the post, so that LogEvent does not wait for the network.
        // From here until the lock is taken again, queue_ may grow or lose its oldest entries.
        lock.unlock();
        WebLimits limits;
        limits.timeout = settings_.uploadTimeout;
        limits.connectTimeout = std::min(settings_.uploadTimeout, limits.connectTimeout);
        limits.maxBytes = 64 * 1024;
        const WebResponse response =
            WebRequest::Post(settings_.endpoint, body, "application/json", limits, &abortTransfer_);
        lock.lock();
        if (response.ok) {
            // Removes by sequence, not by count, because an overflow may have dropped sent entries
            // in the meantime. If 1 to 50 were sent and 1 to 3 have since been dropped, this
            // removes 4 to 50 and keeps 51.
            while (!queue_.empty() && queue_.front().sequence <= lastSequence) {
                queue_.pop_front();
            }
            SaveQueue();
            overflowReported_ = false;
            retryDelay = settings_.uploadInterval;
            // A full batch still waiting goes out without a pause, so a long backlog drains batch
            // after batch.
            nextAttempt = queue_.size() >= settings_.batchSize
                              ? Clock::now()
                              : Clock::now() + settings_.uploadInterval;
        } else if (!stopping_) {
            Log::Warning("Analytics: upload of {} events to {} failed ({}); retrying in {} ms",
                         count, settings_.endpoint, response.error, retryDelay.count());
            nextAttempt = Clock::now() + retryDelay;
            retryDelay = std::min(retryDelay * 2, settings_.maxRetryDelay);
        }
        // Uses the count taken before the post. A flush with ticket 3 that arrives while 2 is
        // being served stays open and causes another attempt, since its events may have missed
        // this batch.
        flushesServed_ = serving;
        attempted_.notify_all();
    }
}

}  // namespace Engine::Cloud
