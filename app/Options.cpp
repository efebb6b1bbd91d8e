/*
 * Turns the command line into an Options value, or into a message and an exit status. Entries
 * holds one row per option, with its help text and a handler that checks the value and stores it;
 * ParseOptions looks rows up by name and HelpText prints the same rows, so a new row reaches both.
 * Handlers judge one value alone, while the rules between options run after the last argument,
 * when their order no longer matters. The first error ends the parse. Scene names come from
 * Engine::World, so scenes have to be registered beforehand to be listed or checked.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "engine/Core/World.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Packages.h"
#include "engine/Platform/WebRequest.h"

namespace Shinebox {
namespace {

// Returns an error message, or empty on success.
using Handler = std::function<std::string(Options&, std::string_view value)>;

// One row of the table. The views point at string literals, so rows own no text. An empty
// `valueName` does more than shape the help: ParseOptions then refuses a value, and `apply` is
// called with an empty one.
struct OptionEntry {
    std::string_view name;
    std::string_view valueName;  // empty for flags
    std::string_view help;
    Handler apply;
};

// Succeeds only if the whole text is one number of type T. std::from_chars skips no leading space,
// takes no '+' and ignores the locale; a '-' is refused for unsigned types. "12x" fails because
// `ptr` stops at the x, yet `out` already holds 12 by then, so callers parse into a local and
// store it only after their checks.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    // A number too large for T, such as 5000000000 for an int, sets `error` although all its
    // digits were read, so both tests are needed.
    return error == std::errc() && ptr == end;
}

// Steps shorter than this would make a run of a few seconds take millions of frames.
constexpr double kMinFixedDt = 1e-4;
// A century either way keeps every shifted date inside the calendar the saves can hold.
constexpr int kMaxClockOffsetDays = 36500;

// Only `text` is folded to lower case, so `end` must be given in lower case: "shot.PNG" matches
// ".png", but nothing would match ".PNG".
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char of a
        // UTF-8 file name can be; hence the cast.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != end[i]) {
            return false;
        }
    }
    return true;
}

// An http(s) address names a host between "://" and the path, port, query or user part.
bool HasHost(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) {
        return false;
    }
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The user part has to be gone before the port is looked for, since "user:word@host" has a
    // colon of its own.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest.remove_prefix(at + 1);
    }
    // A bracketed IPv6 host has colons inside, so its end is the ']': "[::1]:8080" gives 5 and the
    // host "[::1]". With no ']' at all, npos + 1 wraps to 0 and the host counts as empty.
    // Otherwise the host ends at the first ':', or at the end of `rest` when there is none.
    const std::size_t port = rest.starts_with('[') ? rest.find(']') + 1 : rest.find(':');
    return !rest.substr(0, port).empty() && rest.substr(0, port) != "[]";
}

// Built on the first call and not changed afterwards, so the row pointer ParseOptions keeps stays
// valid. The order of rows is their order in the help. Each handler overwrites its field, so when
// an option is repeated the last value wins.
const std::vector<OptionEntry>& Entries() {
    static const std::vector<OptionEntry> specs = {
        {"--headless", "", "run without a window or sound (tests, CI, bots)",
         [](Options& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "run N frames, then exit 0",
         [](Options& o, std::string_view v) {
             int frames = 0;
             // 0 is accepted, but a negative count is not: -1 is the default in Options that
             // stands for no limit.
             if (!ParseNumber(v, frames) || frames < 0) {
                 return fmt::format("--frames needs a whole number of frames >= 0, not '{}'", v);
             }
             o.frames = frames;
             return std::string();
         }},
        {"--fixed-dt", "S", "step every frame by S seconds instead of the wall clock",
         [](Options& o, std::string_view v) {
             double dt = 0.0;
             // std::from_chars also reads "nan" and "inf". A NaN would slip through both range
             // comparisons, as each is false for it, so std::isfinite has to be asked.
             if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt < kMinFixedDt || dt > 1.0) {
                 return fmt::format("--fixed-dt needs seconds from {} to 1, not '{}'", kMinFixedDt,
                                    v);
             }
             o.fixedDt = dt;
             return std::string();
         }},
        {"--data-dir", "DIR", "keep saves, preferences and logs in DIR",
         [](Options& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("--data-dir needs a folder");
             }
             o.dataDir = std::filesystem::path(std::string(v));
             return std::string();
         }},
        {"--seed", "N", "seed the random source (reproducible runs)",
         [](Options& o, std::string_view v) {
             std::uint32_t seed = 0;
             // The unsigned type does the range check: "-1" and 4294967296 both fail to parse.
             if (!ParseNumber(v, seed)) {
                 return fmt::format("--seed needs a whole number from 0 to {}, not '{}'",
                                    std::numeric_limits<std::uint32_t>::max(), v);
             }
             o.seed = seed;
             return std::string();
         }},
        {"--window", "WxH", "window size in pixels (default 540x960; also the headless screen)",
         [](Options& o, std::string_view v) {
             const std::size_t x = v.find('x');
             int width = 0;
             int height = 0;
             // Splits at the first 'x': "540x960" gives 540 and 960, while "1x2x3" fails because
             // "2x3" is not a number. The npos test must come first, as v.substr(x + 1) would
             // otherwise start again at 0. Neither size is stored unless both are good.
             if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), width) ||
                 !ParseNumber(v.substr(x + 1), height) || width < 16 || height < 16 ||
                 width > 8192 || height > 8192) {
                 return fmt::format("--window needs WIDTHxHEIGHT from 16 to 8192 pixels, not '{}'",
                                    v);
             }
             o.windowWidth = width;
             o.windowHeight = height;
             return std::string();
         }},
        {"--screenshot", "FILE.png", "after the last frame (--frames, default 1) write it as PNG",
         [](Options& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("--screenshot needs a file name");
             }
             // A bare ".png" or "shots/.png" has the right ending but no name before it, so the
             // two extra tests refuse them.
             if (!EndsWithNoCase(v, ".png") || v.size() == 4 || v.ends_with("/.png")) {
                 return fmt::format("--screenshot writes PNG: the file name ends in .png, not '{}'",
                                    v);
             }
             o.screenshot = std::filesystem::path(std::string(v));
             return std::string();
         }},
        {"--safe-area", "T,B,L,R", "safe-area insets in pixels (top, bottom, left, right)",
         [](Options& o, std::string_view v) {
             std::array<float, 4> insets{};
             std::string_view rest = v;
             // Each round takes the text up to the next comma and leaves the remainder in `rest`;
             // without a comma, substr(0, npos) takes all of it.
             for (std::size_t i = 0; i < insets.size(); ++i) {
                 const std::size_t comma = rest.find(',');
                 const std::string_view part = rest.substr(0, comma);
                 const bool last = i + 1 == insets.size();
                 // A comma must follow each part but the last. "1,2,3" fails at the third part,
                 // which has no comma after it, and "1,2,3,4,5" at the fourth, which has one. This
                 // keeps exactly four numbers without counting them first.
                 if ((comma == std::string_view::npos) != last || !ParseNumber(part, insets[i]) ||
                     !std::isfinite(insets[i]) || insets[i] < 0.0f) {
                     return fmt::format(
                         "--safe-area needs four inset pixels >= 0 as T,B,L,R, not '{}'", v);
                 }
                 rest = last ? std::string_view() : rest.substr(comma + 1);
             }
             // Stored in the order top, bottom, left, right, which the check at the end of
             // ParseOptions unpacks by position.
             o.safeArea = insets;
             return std::string();
         }},
        {"--scene", "NAME", "start in the scene NAME",
         [](Options& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("--scene needs a scene name");
             }
             o.scene = std::string(v);
             return std::string();
         }},
        {"--dump-data", "", "print the saved player data as JSON and exit (support, QA)",
         [](Options& o, std::string_view) {
             o.dumpData = true;
             return std::string();
         }},
        {"--dump-remote", "",
         "read the remote configuration as a start would, print its records as JSON and exit",
         [](Options& o, std::string_view) {
             o.dumpRemote = true;
             return std::string();
         }},
        {"--remote-config", "URL|FILE", "fetch the remote configuration from an address or file",
         [](Options& o, std::string_view v) {
             // The address or file name is stored as typed; nothing is fetched or opened while
             // parsing.
             if (Engine::WebRequest::Classify(v) == Engine::WebRequest::Kind::Unsupported) {
                 return fmt::format("--remote-config needs an http(s) address or a file, not '{}'",
                                    v);
             }
             o.remoteConfig = std::string(v);
             return std::string();
         }},
        {"--analytics-endpoint", "URL", "also upload analytics events to URL (http or https)",
         [](Options& o, std::string_view v) {
             if (Engine::WebRequest::Classify(v) != Engine::WebRequest::Kind::Http || !HasHost(v)) {
                 return fmt::format(
                     "--analytics-endpoint needs an http(s) address with a host, "
                     "not '{}'",
                     v);
             }
             o.analyticsEndpoint = std::string(v);
             return std::string();
         }},
        {"--offline", "", "behave as if there were no network",
         [](Options& o, std::string_view) {
             o.offline = true;
             return std::string();
         }},
        {"--installed-apps", "A,B", "QA: these package ids count as installed",
         [](Options& o, std::string_view v) {
             o.installedApps = Engine::Packages::ParseList(v);
             // An empty list is also the default, so accepting one here would make the option look
             // given while changing nothing.
             if (o.installedApps.empty()) {
                 return std::string("--installed-apps needs package ids separated by commas");
             }
             return std::string();
         }},
        {"--ads", "simulated|device", "the game's simulated ads, or the ad network adapters",
         [](Options& o, std::string_view v) {
             if (v == "simulated") {
                 o.ads = AdsOption::Simulated;
             } else if (v == "device") {
                 o.ads = AdsOption::Device;
             } else {
                 return fmt::format("--ads is simulated or device, not '{}'", v);
             }
             return std::string();
         }},
        {"--ad-fill", "RATE", "QA: the simulated ad networks fill this share of loads (0 to 1)",
         [](Options& o, std::string_view v) {
             double rate = 0.0;
             // The range is written as a negated "inside" test so that NaN is refused too: both
             // comparisons are false for it, and the negation turns that into an error.
             // --ad-latency and --monkey use the same form.
             if (!ParseNumber(v, rate) || !(rate >= 0.0 && rate <= 1.0)) {
                 return fmt::format("--ad-fill needs a share from 0 to 1, not '{}'", v);
             }
             o.adFill = rate;
             return std::string();
         }},
        {"--ad-latency", "S", "QA: the simulated ad networks answer loads after S seconds",
         [](Options& o, std::string_view v) {
             double seconds = 0.0;
             if (!ParseNumber(v, seconds) || !(seconds >= 0.0 && seconds <= 60.0)) {
                 return fmt::format("--ad-latency needs seconds from 0 to 60, not '{}'", v);
             }
             o.adLatency = seconds;
             return std::string();
         }},
        {"--autoplay", "N", "let the bot play N levels from the saved state (fixed step)",
         [](Options& o, std::string_view v) {
             int levels = 0;
             // 0 levels is refused because autoplayLevels == 0 means that the bot is off.
             if (!ParseNumber(v, levels) || levels < 1 || levels > 1000) {
                 return fmt::format("--autoplay needs a number of levels from 1 to 1000, not '{}'",
                                    v);
             }
             o.autoplayLevels = levels;
             return std::string();
         }},
        {"--monkey", "SECONDS", "press, drag and go back at random for SECONDS of game time",
         [](Options& o, std::string_view v) {
             double seconds = 0.0;
             // The lower bound is exclusive, since monkeySeconds == 0.0 means no monkey;
             // ParseOptions tests it with > 0.0.
             if (!ParseNumber(v, seconds) || !(seconds > 0.0 && seconds <= 86400.0)) {
                 return fmt::format(
                     "--monkey needs seconds of game time above 0, up to 86400, not '{}'", v);
             }
             o.monkeySeconds = seconds;
             return std::string();
         }},
        {"--clock-offset-days", "N",
         "QA: the game's clock runs N days ahead of the device's (behind when N < 0)",
         [](Options& o, std::string_view v) {
             int days = 0;
             // Both bounds are included. Zero is fine here, being the same as no offset.
             if (!ParseNumber(v, days) || days < -kMaxClockOffsetDays ||
                 days > kMaxClockOffsetDays) {
                 return fmt::format(
                     "--clock-offset-days needs a whole number of days from {} to {}, not '{}'",
                     -kMaxClockOffsetDays, kMaxClockOffsetDays, v);
             }
             o.clockOffsetDays = days;
             return std::string();
         }},
        {"--open", "SCREEN", "QA: open the screen SCREEN over the scene once started",
         [](Options& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("--open needs a screen name");
             }
             o.open = std::string(v);
             return std::string();
         }},
        {"--language", "CODE", "QA: choose the language CODE (en, fr, ja...) before the start",
         [](Options& o, std::string_view v) {
             // Only the form is checked: one to eight lower-case ASCII letters. "fr" passes, "FR"
             // and "en-us" do not, and a well-formed code for a language the game lacks gets
             // through this test.
             const bool letters =
                 !v.empty() && v.size() <= 8 &&
                 v.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
             if (!letters) {
                 return fmt::format("--language needs a language code such as 'fr', not '{}'", v);
             }
             o.language = std::string(v);
             return std::string();
         }},
        {"--until-scene", "NAME", "exit 0 once the first frame of the scene NAME has run",
         [](Options& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("--until-scene needs a scene name");
             }
             o.untilScene = std::string(v);
             return std::string();
         }},
        {"--scene-frames", "N", "with --until-scene: exit once N frames of the scene have run",
         [](Options& o, std::string_view v) {
             int frames = 0;
             if (!ParseNumber(v, frames) || frames < 1) {
                 return fmt::format("--scene-frames needs a whole number of frames >= 1, not '{}'",
                                    v);
             }
             o.sceneFrames = frames;
             return std::string();
         }},
        {"--verbose", "", "show info lines on the console too (the log file has them always)",
         [](Options& o, std::string_view) {
             o.verbose = true;
             return std::string();
         }},
        {"--fullscreen", "", "play in a window that covers the whole screen",
         [](Options& o, std::string_view) {
             o.fullscreen = true;
             return std::string();
         }},
        {"--reset-data", "", "remove the player's saves and preferences (with --yes) and exit",
         [](Options& o, std::string_view) {
             o.resetData = true;
             return std::string();
         }},
        {"--yes", "", "confirm --reset-data (it never asks)",
         [](Options& o, std::string_view) {
             o.yes = true;
             return std::string();
         }},
    };
    return specs;
}

}  // namespace

// --help and --version have no row in Entries, because ParseOptions answers them itself, so their
// lines are written by hand.
std::string HelpText() {
    std::string text =
        "Usage: shinebox [options]\n"
        "Shinebox: wash dirty collectables clean, fill your cabinets, sell at the auction.\n\n"
        "Options:\n";
    // Pads the left part to 26 characters, which makes the help texts start in one column. The
    // longest entries, such as "--analytics-endpoint URL", take 24; a longer one would push its
    // own help to the right.
    auto line = [&](std::string_view left, std::string_view help) {
        text += fmt::format("  {:<26} {}\n", left, help);
    };
    line("--help", "show this help and exit");
    line("--version", "show the version and exit");
    for (const OptionEntry& option : Entries()) {
        line(option.valueName.empty() ? std::string(option.name)
                                      : fmt::format("{} {}", option.name, option.valueName),
             option.help);
    }
    // The scene line is left out when no scene is registered.
    if (const std::vector<std::string> scenes = Engine::World::SceneNames(); !scenes.empty()) {
        text += fmt::format("\nScenes (--scene, --until-scene): {}\n", fmt::join(scenes, ", "));
    }
    text += "\nSaves live in $XDG_DATA_HOME/shinebox (default ~/.local/share/shinebox).\n";
    return text;
}

ParseResult ParseOptions(const std::vector<std::string_view>& arguments) {
    ParseResult result;
    // Returns a copy of `result`, with the options read so far still in it, so callers have to
    // look at `status` before using them.
    auto fail = [&](std::string message) {
        result.status = ParseResult::Status::ExitUsage;
        result.message = "shinebox: " + message + "\nTry 'shinebox --help' for the options.\n";
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // Answered at once, so later arguments are not looked at, but a mistake in an earlier one
        // has already ended the parse.
        if (argument == "--help" || argument == "-h") {
            result.status = ParseResult::Status::ExitSuccess;
            result.message = HelpText();
            return result;
        }
        if (argument == "--version") {
            result.status = ParseResult::Status::ExitSuccess;
            result.message = "shinebox " + Engine::Application::version() + "\n";
            return result;
        }
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        if (const std::size_t eq = argument.find('='); eq != std::string_view::npos) {
            name = argument.substr(0, eq);
            inlineValue = argument.substr(eq + 1);
        }
        const OptionEntry* option = nullptr;
        for (const OptionEntry& candidate : Entries()) {
            if (candidate.name == name) {
                option = &candidate;
                break;
            }
        }
        if (!option) {
            return fail(fmt::format("unknown option '{}'", argument));
        }
        std::string_view value;
        if (option->valueName.empty()) {
            // Even "--headless=" is refused, as the optional is set though its text is empty.
            if (inlineValue) {
                return fail(fmt::format("{} takes no value", option->name));
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as it stands, leading dash included, which lets
            // "--clock-offset-days -3" work. Advancing `i` keeps the loop from reading the value
            // as an option.
            value = arguments[++i];
        } else {
            return fail(fmt::format("{} needs a value ({})", option->name, option->valueName));
        }
        if (std::string error = option->apply(result.options, value); !error.empty()) {
            return fail(error);
        }
    }
    // From here on the rules involve several options. They wait until all arguments are read so
    // that "--yes --reset-data" and "--reset-data --yes" are judged alike.
    const Options& o = result.options;
    if (o.autoplayLevels > 0 && o.monkeySeconds > 0.0) {
        return fail("--autoplay and --monkey cannot run together");
    }
    if (o.dumpData && o.dumpRemote) {
        return fail("--dump-data and --dump-remote cannot run together");
    }
    // Compares with the default of 1, so an explicit "--scene-frames 1" passes without
    // --until-scene.
    if (o.sceneFrames != 1 && o.untilScene.empty()) {
        return fail("--scene-frames counts the frames of --until-scene's scene");
    }
    // The reverse is no error here: --reset-data alone parses well, so the code that acts on
    // `resetData` has to look at `yes` too.
    if (o.yes && !o.resetData) {
        return fail("--yes only confirms --reset-data");
    }
    if (o.fullscreen && o.headless) {
        return fail("--fullscreen needs a window, not --headless");
    }
    if (o.safeArea) {
        const auto& [top, bottom, left, right] = *o.safeArea;
        // Measured against the final window size, which is 540x960 unless --window changed it. At
        // least part of a pixel must remain each way: insets of 500 and 460 at top and bottom use
        // up all 960 and are refused.
        if (top + bottom >= static_cast<float>(o.windowHeight) ||
            left + right >= static_cast<float>(o.windowWidth)) {
            return fail(
                fmt::format("--safe-area insets {},{},{},{} leave nothing of the {}x{} "
                            "window",
                            top, bottom, left, right, o.windowWidth, o.windowHeight));
        }
    }
    for (const auto& [option, scene] :
         {std::pair{"--scene", o.scene}, std::pair{"--until-scene", o.untilScene}}) {
        // An empty name means the option was not given. When no scenes are registered, names
        // cannot be judged and pass unchecked.
        if (!scene.empty() && !Engine::World::SceneNames().empty() &&
            !Engine::World::IsSceneRegistered(scene)) {
            return fail(fmt::format("{}: there is no scene named '{}' (scenes: {})", option, scene,
                                    fmt::join(Engine::World::SceneNames(), ", ")));
        }
    }
    return result;
}

}  // namespace Shinebox
