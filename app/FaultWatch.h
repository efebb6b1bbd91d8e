#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Log.h"

namespace Shinebox {

// Watches what the game logs during a bot's run and tells faults from the errors the game logs
// on purpose. An error line is a fault unless it is one of:
//   - a screen the registry has no template for ("CanvasManager: the screen X is in neither the
//     assets nor the table"), other than the level's own screen: popups of later work are not
//     built yet, and the flow goes on without them; the names are collected in missingScreens();
//   - "Done Smash Egg", which the hammer logs at error level when the rock is broken open.
// Exceptions thrown inside component callbacks and routines are logged as errors by the engine,
// so they count as faults too. Main thread only.
class FaultWatch {
public:
    // Reads the lines logged since the last call.
    void Poll();

    const std::vector<std::string>& faults() const { return faults_; }
    const std::set<std::string>& missingScreens() const { return missingScreens_; }
    // Every push of a missing screen seen by Poll since the last call, in order.
    std::vector<std::string> TakeMissingPushes();
    int expectedErrors() const { return expectedErrors_; }

    // Adds a fault found by the bot itself (not through the log).
    void AddFault(std::string text) { faults_.push_back(std::move(text)); }

    // The screen name in a registry line about a missing screen, or empty.
    static std::string MissingScreenIn(std::string_view line);
    // True when an error line is one the game logs on purpose.
    static bool IsExpectedError(std::string_view line);

private:
    Engine::LogCapture capture_;
    std::vector<std::string> faults_;
    std::set<std::string> missingScreens_;
    std::vector<std::string> missingPushes_;
    int expectedErrors_ = 0;
};

}  // namespace Shinebox
