/*
 * Sends each log line to the live captures, the console and an optional file. The level-named
 * functions all end in Write, which drops the line if logging is off, escapes ill-formed text,
 * then delivers under one mutex. That mutex also guards opening and closing the file and every
 * read or change of captured lines, so code already holding it must not log.
 */
#include "engine/Core/Log.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/Core/Utf8Sequence.h"

namespace Engine {
namespace {

// The mutex guards the two loggers and the capture list; the atomics are read and set without it.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    std::atomic<bool> enabled{true};
    std::atomic<bool> consoleEnabled{true};
    std::atomic<LogLevel> consoleLevel{LogLevel::Warning};
};

// A function-local static is built on first use, so logging works even from another file's static
// initializer.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (!state.enabled.load(std::memory_order_relaxed)) {
        return;
    }
    // Text from outside (a save file, a server's reply) may hold any bytes; a log line stays
    // valid UTF-8.
    std::string escaped;
    // Escaped before locking; `escaped` sits at function scope because `text` views it until the
    // last output is written.
    if (!IsWellFormedUtf8(text)) {
        escaped = EscapeIllFormedUtf8(text);
        text = escaped;
    }
    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) {
        capture->Append(level, text);
    }
    // Levels compare in enum order: at the default Warning, Info is skipped while Warning and
    // Error pass.
    if (state.consoleEnabled.load(std::memory_order_relaxed) &&
        level >= state.consoleLevel.load(std::memory_order_relaxed)) {
        // Created on the first line that reaches the console; the held mutex keeps two threads
        // from registering the same spdlog name.
        if (!state.console) {
            state.console = spdlog::stderr_color_mt("shinebox");
            state.console->set_pattern("%^[%L]%$ %v");
        }
        state.console->log(ToSpd(level), text);
    }
    if (state.file) {
        state.file->log(ToSpd(level), text);
    }
}

void Log::SetEnabled(bool enabled) {
    State().enabled.store(enabled);
}
bool Log::IsEnabled() {
    return State().enabled.load();
}
void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled.store(enabled);
}
void Log::SetConsoleLevel(LogLevel least) {
    State().consoleLevel.store(least);
}

void Log::OpenFile(const std::filesystem::path& folder) {
    LogState& state = State();
    // Carried out of the locked block because Error takes the same non-recursive mutex and would
    // deadlock inside it.
    std::string failure;
    {
        std::lock_guard lock(state.mutex);
        std::error_code error;
        std::filesystem::create_directories(folder / "logs", error);
        try {
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (folder / "logs" / "shinebox.log").string(), 1024 * 1024, 3);
            state.file = std::make_shared<spdlog::logger>("shinebox-file", sink);
            state.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
            // Info lines may stay buffered until a warning, an error or CloseFile flushes them.
            state.file->flush_on(spdlog::level::warn);
        } catch (const spdlog::spdlog_ex& e) {
            // Also drops a file opened earlier, so the failure report reaches only the captures
            // and console.
            state.file.reset();
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        Error("Cannot open the log file: {}", failure);
    }
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        state.file->flush();
    }
    state.file.reset();
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

// Once this has the lock no Write is still appending, and later ones no longer find the capture.
LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    std::erase(State().captures, this);
}

// Copies the text, since the view may end with the call.
void LogCapture::Append(LogLevel level, std::string_view text) {
    // Called with the log mutex held.
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines_;
}

// An empty fragment matches any line of that level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

// The swap leaves `lines_` empty without copying a line.
std::vector<LogLine> LogCapture::Take() {
    std::vector<LogLine> taken;
    std::lock_guard lock(State().mutex);
    taken.swap(lines_);
    return taken;
}

}  // namespace Engine
