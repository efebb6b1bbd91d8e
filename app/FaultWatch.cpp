/*
 * Sorts logged error lines into faults and expected errors. Poll takes the captured lines and lets
 * IsExpectedError decide; MissingScreenIn recognises registry lines for both. Screen names then go
 * into a lasting set and a queue that TakeMissingPushes drains.
 */
#include "app/FaultWatch.h"

namespace Shinebox {
namespace {

constexpr std::string_view kMissingPrefix = "CanvasManager: the screen ";
constexpr std::string_view kMissingSuffix = " is in neither the assets nor the table";
// The screen a level cannot be played without.
constexpr std::string_view kLevelScreen = "GameplayMenu";

}  // namespace

std::string FaultWatch::MissingScreenIn(std::string_view line) {
    if (!line.starts_with(kMissingPrefix) || !line.ends_with(kMissingSuffix)) {
        return {};
    }
    line.remove_prefix(kMissingPrefix.size());
    line.remove_suffix(kMissingSuffix.size());
    // A name holding a space yields empty, so that line stays a fault.
    if (line.empty() || line.find(' ') != std::string_view::npos) {
        return {};
    }
    return std::string(line);
}

bool FaultWatch::IsExpectedError(std::string_view line) {
    if (line == "Done Smash Egg") {
        return true;
    }
    const std::string screen = MissingScreenIn(line);
    return !screen.empty() && screen != kLevelScreen;
}

void FaultWatch::Poll() {
    for (const Engine::LogLine& line : capture_.Take()) {
        if (line.level != Engine::LogLevel::Error) {
            continue;
        }
        if (!IsExpectedError(line.text)) {
            faults_.push_back(line.text);
            continue;
        }
        ++expectedErrors_;
        // "Done Smash Egg" yields no name and is only counted. The set copies the name before the
        // queue moves it away.
        if (std::string screen = MissingScreenIn(line.text); !screen.empty()) {
            missingScreens_.insert(screen);
            missingPushes_.push_back(std::move(screen));
        }
    }
}

std::vector<std::string> FaultWatch::TakeMissingPushes() {
    std::vector<std::string> taken;
    // The swap leaves the queue empty, so each push is handed out once.
    taken.swap(missingPushes_);
    return taken;
}

}  // namespace Shinebox
