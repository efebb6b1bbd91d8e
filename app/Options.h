#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Shinebox {

// Which ads the game shows: its own simulated ones, or the network adapters (against the
// simulated ad SDKs on the desktop).
enum class AdsOption { Simulated, Device };

// Everything the command line can set.
struct Options {
    bool headless = false;
    int frames = -1;       // run this many frames then exit 0; -1 runs until quit
    double fixedDt = 0.0;  // > 0: every frame steps by this many seconds
    std::filesystem::path dataDir;
    std::optional<std::uint32_t> seed;
    std::string scene;      // start in this scene instead of the game's first one
    bool dumpData = false;  // print the player data as JSON to stdout instead of playing
    // Print the live remote records as JSON to stdout, once read, instead of playing.
    bool dumpRemote = false;
    int windowWidth = 540;  // window (or headless screen) size in pixels
    int windowHeight = 960;
    std::filesystem::path screenshot;  // write the last frame here as PNG
    // Safe-area insets in pixels: top, bottom, left, right.
    std::optional<std::array<float, 4>> safeArea;
    std::string remoteConfig;                // http(s) address or file of the remote configuration
    std::string analyticsEndpoint;           // where analytics batches are posted
    bool offline = false;                    // no network: fetches and downloads fail at once
    std::vector<std::string> installedApps;  // package ids that count as installed (QA)
    AdsOption ads = AdsOption::Simulated;
    std::optional<double> adFill;     // QA: fill rate of the simulated ad networks, 0 to 1
    std::optional<double> adLatency;  // QA: their load latency in seconds
    // Bots (at most one): play N levels, or press at random for this many seconds of game time.
    int autoplayLevels = 0;
    double monkeySeconds = 0.0;
    // QA: the game's wall clock runs this many days ahead of the device's (behind when negative).
    int clockOffsetDays = 0;
    // Exit 0 right after the first frame of this scene has run (start-up measurements), or
    // once `sceneFrames` frames of it have.
    std::string untilScene;
    int sceneFrames = 1;
    // QA: the screen shown over the scene once start-up is done (see QaOpen.h).
    std::string open;
    // QA: the language code saved as the player's choice before the start ("ja"); see
    // LanguageManager::startLanguage.
    std::string language;
    bool verbose = false;     // the console shows info lines too (the log file always has them)
    bool fullscreen = false;  // the window covers the whole screen
    // Remove the player's saves from the data folder and exit; only with `yes` (never asks).
    bool resetData = false;
    bool yes = false;
};

struct ParseResult {
    enum class Status { Run, ExitSuccess, ExitUsage };
    Status status = Status::Run;
    Options options;
    // Printed to stdout for ExitSuccess (help, version), to stderr for ExitUsage.
    std::string message;
};

// Parses the arguments after the program name. Accepts "--name value" and "--name=value".
ParseResult ParseOptions(const std::vector<std::string_view>& arguments);

// The --help text.
std::string HelpText();

}  // namespace Shinebox
