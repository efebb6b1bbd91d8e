#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// One line the logger emitted, as tests capture it.
struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's one logger: console (warnings and errors unless told otherwise) plus, once opened,
// a rotating file in the data folder that gets every line.
// Output can be switched off at run time (the lines are then neither printed nor captured).
// Every line is valid UTF-8: bytes of ill-formed sequences are written as "\xNN".
// All functions are safe to call from any thread.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Warning(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    static void Write(LogLevel level, std::string_view text);

    // Switches all output on or off (the remote debug flag does this at run time).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Console output on or off (tests and tools keep stdout clean); default on.
    static void SetConsoleEnabled(bool enabled);
    // The least level the console shows; default Warning (info lines go to the file only).
    static void SetConsoleLevel(LogLevel least);

    // Starts writing to `folder`/logs/shinebox.log, rotated at 1 MiB, three files kept.
    static void OpenFile(const std::filesystem::path& folder);
    static void CloseFile();
};

// Captures every line logged while it lives (nested captures each see every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when a captured line of `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    // Number of captured lines of `level`.
    int Count(LogLevel level) const;
    void Clear();
    // The lines captured so far, which are then forgotten, in one step: a line logged by another
    // thread meanwhile is in this result or in the next one, never lost.
    std::vector<LogLine> Take();

    void Append(LogLevel level, std::string_view text);

private:
    mutable std::vector<LogLine> lines_;
};

}  // namespace Engine
