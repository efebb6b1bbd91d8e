/*
 * Feeds argument lists to ParseOptions and checks the status, the options and the message that
 * come back. The accepted lines show the values read and the defaults when an option is absent;
 * one long table holds refused ones, with a piece of the message each must contain. Status tells
 * three outcomes apart: run the app, leave with success as for help and version, and leave with a
 * usage error. The app is not started here, so a mode such as --reset-data is parsed but not
 * carried out.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/Options.h"
#include "content/Content.h"

using namespace Shinebox;
using Status = ParseResult::Status;

namespace {

// Lets a test write its arguments in braces, without the program name. The views point at
// literals, which outlive the result.
ParseResult Parse(std::vector<std::string_view> args) {
    return ParseOptions(args);
}

TEST(Options, ParsesValuesInBothForms) {
    // Frames and the data folder are given as two arguments, the time step and the seed with an
    // equals sign; mixing them shows that a value taken from the next argument is not read again
    // as an option.
    const ParseResult r = Parse(
        {"--headless", "--frames", "120", "--fixed-dt=0.016", "--data-dir", "/tmp/x", "--seed=7"});
    ASSERT_EQ(r.status, Status::Run) << r.message;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_DOUBLE_EQ(r.options.fixedDt, 0.016);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    ASSERT_TRUE(r.options.seed);
    EXPECT_EQ(*r.options.seed, 7u);
}

TEST(Options, DumpDataIsAFlagListedInTheHelp) {
    EXPECT_FALSE(Parse({"--headless"}).options.dumpData);
    const ParseResult r = Parse({"--dump-data", "--data-dir", "/tmp/d"});
    ASSERT_EQ(r.status, Status::Run) << r.message;
    EXPECT_TRUE(r.options.dumpData);
    // A flag refuses a value, even one that means yes.
    EXPECT_EQ(Parse({"--dump-data=yes"}).status, Status::ExitUsage);
    EXPECT_NE(HelpText().find("--dump-data"), std::string::npos);
}

TEST(Options, DumpRemoteIsAFlagThatKeepsTheServiceOptions) {
    EXPECT_FALSE(Parse({"--headless"}).options.dumpRemote);
    // The source options stay legal beside --dump-remote, since they choose what is dumped.
    const ParseResult r = Parse({"--dump-remote", "--remote-config", "remote.json", "--offline"});
    ASSERT_EQ(r.status, Status::Run);
    EXPECT_TRUE(r.options.dumpRemote);
    EXPECT_EQ(r.options.remoteConfig, "remote.json");
    EXPECT_TRUE(r.options.offline);
    EXPECT_EQ(Parse({"--dump-remote=1"}).status, Status::ExitUsage);
    EXPECT_NE(HelpText().find("--dump-remote"), std::string::npos);
}

TEST(Options, WindowScreenshotAndSafeArea) {
    const ParseResult r =
        Parse({"--window", "720x1280", "--screenshot=shot.png", "--safe-area", "44,34,0,12.5"});
    ASSERT_EQ(r.status, Status::Run) << r.message;
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.screenshot, "shot.png");
    ASSERT_TRUE(r.options.safeArea);
    // All four numbers are exact in a float, so plain equality holds.
    EXPECT_EQ(*r.options.safeArea, (std::array<float, 4>{44, 34, 0, 12.5f}));

    // An absent safe area stays unset, which differs from one given as four zeros.
    const ParseResult defaults = Parse({});
    EXPECT_EQ(defaults.options.windowWidth, 540);
    EXPECT_EQ(defaults.options.windowHeight, 960);
    EXPECT_FALSE(defaults.options.safeArea);
}

TEST(Options, ParsesTheServiceOptions) {
    const ParseResult r =
        Parse({"--remote-config", "https://config.example.com/shinebox.json",
               "--analytics-endpoint=http://127.0.0.1:9/collect", "--offline", "--installed-apps",
               "com.a.one, com.b.two", "--ads=device", "--ad-fill", "0.5", "--ad-latency=2"});
    ASSERT_EQ(r.status, Status::Run) << r.message;
    EXPECT_EQ(r.options.remoteConfig, "https://config.example.com/shinebox.json");
    EXPECT_EQ(r.options.analyticsEndpoint, "http://127.0.0.1:9/collect");
    EXPECT_TRUE(r.options.offline);
    // Split at the comma, with the space after it trimmed.
    EXPECT_EQ(r.options.installedApps, (std::vector<std::string>{"com.a.one", "com.b.two"}));
    EXPECT_EQ(r.options.ads, AdsOption::Device);
    EXPECT_EQ(r.options.adFill, 0.5);
    EXPECT_EQ(r.options.adLatency, 2.0);

    // A plain path does as well as a URL for the remote config, while --analytics-endpoint refuses
    // one in the table below.
    const ParseResult defaults = Parse({"--remote-config", "config/remote.json"});
    ASSERT_EQ(defaults.status, Status::Run) << defaults.message;
    EXPECT_EQ(defaults.options.remoteConfig, "config/remote.json");
    EXPECT_EQ(defaults.options.ads, AdsOption::Simulated);
    EXPECT_FALSE(defaults.options.offline);
    // Unset, so the caller can tell no choice from a fill of 0.
    EXPECT_FALSE(defaults.options.adFill);
}

TEST(Options, BotsAndTheStartUpStop) {
    const ParseResult autoplay = Parse({"--headless", "--autoplay", "10", "--seed=1"});
    ASSERT_EQ(autoplay.status, Status::Run) << autoplay.message;
    EXPECT_EQ(autoplay.options.autoplayLevels, 10);
    // Zero stands for a bot that was not asked for; the table below refuses 0 as a typed value, so
    // the two cannot be confused.
    EXPECT_EQ(autoplay.options.monkeySeconds, 0.0);

    const ParseResult monkey = Parse({"--monkey=2.5", "--until-scene", "GamePlay"});
    ASSERT_EQ(monkey.status, Status::Run) << monkey.message;
    EXPECT_EQ(monkey.options.monkeySeconds, 2.5);
    EXPECT_EQ(monkey.options.autoplayLevels, 0);
    EXPECT_EQ(monkey.options.untilScene, "GamePlay");

    for (const char* name : {"--autoplay N", "--monkey SECONDS", "--until-scene NAME"}) {
        EXPECT_NE(HelpText().find(name), std::string::npos) << name;
    }
}

TEST(Options, ResetDataIsConfirmedByYesAndFullscreenIsAFlag) {
    const ParseResult reset = Parse({"--reset-data", "--data-dir", "/tmp/d"});
    ASSERT_EQ(reset.status, Status::Run) << reset.message;
    EXPECT_TRUE(reset.options.resetData);
    // Without --yes the line still parses; yes stays false and the confirmation is left to whoever
    // reads the options.
    EXPECT_FALSE(reset.options.yes);
    // Here --yes comes first, so whether it has something to confirm can be judged only after the
    // entire line is read.
    EXPECT_TRUE(Parse({"--yes", "--reset-data"}).options.yes);
    EXPECT_TRUE(Parse({"--fullscreen"}).options.fullscreen);
    EXPECT_FALSE(Parse({}).options.fullscreen);
}

TEST(Options, HelpAndVersionExitSuccessfully) {
    EXPECT_EQ(Parse({"--help"}).status, Status::ExitSuccess);
    EXPECT_NE(Parse({"--help"}).message.find("--frames N"), std::string::npos);
    const ParseResult version = Parse({"--version"});
    EXPECT_EQ(version.status, Status::ExitSuccess);
    // rfind with position 0 matches at the start of the text and nowhere else.
    EXPECT_EQ(version.message.rfind("shinebox ", 0), 0u);
}

TEST(Options, BadInputIsAUsageErrorNamingTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view fragment;
    };
    // Many rows break one option, others a combination. For the safe areas, 500 + 500 = 1000 is
    // more than the default height of 960, and 60 + 40 = 100 takes up the width of 100 exactly, so
    // a remainder of zero is refused as well. A time step of 0.00001 lies under the smallest one,
    // 0.0001. In dir/.png there is no name before the ending. --scene-frames 6 and --yes are well
    // formed but lack the option they belong to.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--language", "FR"}, "--language needs a language code"},
        {{"--language", "../en"}, "--language needs a language code"},
        {{"--language="}, "--language needs a language code"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--headless=yes"}, "takes no value"},
        {{"--data-dir="}, "--data-dir"},
        {{"--window", "540"}, "--window"},
        {{"--window", "540x"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--screenshot="}, "--screenshot"},
        {{"--safe-area", "1,2,3"}, "--safe-area"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area"},
        {{"--safe-area", "1,-2,3,4"}, "--safe-area"},
        {{"--safe-area", "1,,3,4"}, "--safe-area"},
        {{"--remote-config", "ftp://x/y.json"}, "--remote-config needs"},
        {{"--remote-config="}, "--remote-config needs"},
        {{"--analytics-endpoint", "/tmp/file"}, "--analytics-endpoint needs"},
        {{"--offline=1"}, "takes no value"},
        {{"--installed-apps", " , "}, "--installed-apps needs"},
        {{"--ads=fake"}, "--ads is simulated or device"},
        {{"--ad-fill", "1.5"}, "--ad-fill"},
        {{"--ad-fill", "nan"}, "--ad-fill"},
        {{"--ad-latency", "-1"}, "--ad-latency"},
        {{"--autoplay", "0"}, "--autoplay needs"},
        {{"--autoplay", "two"}, "--autoplay needs"},
        {{"--monkey", "0"}, "--monkey needs seconds of game time above 0"},
        {{"--fixed-dt", "0.00001"}, "--fixed-dt needs seconds from 0.0001"},
        {{"--screenshot", "shot.jpg"}, "ends in .png"},
        {{"--screenshot", "shot"}, "ends in .png"},
        {{"--screenshot", "dir/.png"}, "ends in .png"},
        {{"--safe-area", "500,500,0,0"}, "leave nothing of the 540x960 window"},
        {{"--window", "100x200", "--safe-area", "0,0,60,40"}, "leave nothing"},
        {{"--dump-data", "--dump-remote"}, "cannot run together"},
        {{"--analytics-endpoint", "http://"}, "with a host"},
        {{"--analytics-endpoint", "https:///collect"}, "with a host"},
        {{"--analytics-endpoint", "http://:8080/collect"}, "with a host"},
        {{"--analytics-endpoint", "http://user@/collect"}, "with a host"},
        {{"--monkey", "inf"}, "--monkey needs"},
        {{"--until-scene="}, "--until-scene needs"},
        {{"--scene-frames", "0", "--until-scene", "GamePlay"}, "--scene-frames needs"},
        {{"--scene-frames", "6"}, "counts the frames of --until-scene"},
        {{"--autoplay", "3", "--monkey", "5"}, "cannot run together"},
        {{"--yes"}, "--yes only confirms --reset-data"},
        {{"--reset-data=yes"}, "takes no value"},
        {{"--fullscreen", "--headless"}, "--fullscreen needs a window"},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        // The fragment identifies the row when the status is wrong, as the rows have no name of
        // their own.
        EXPECT_EQ(r.status, Status::ExitUsage) << c.fragment;
        // Matching a fragment leaves the rest of the wording free to change.
        EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
    }
}

// Scene names are checked against the game's scenes, which the help lists.
TEST(Options, UnknownScenesAreRefusedAndTheHelpListsTheScenes) {
    // Must come before the parsing: the scene names the options are checked against come from the
    // registered content.
    Content::RegisterContent();
    for (const char* option : {"--until-scene", "--scene"}) {
        const ParseResult unknown = Parse({option, "Nowhere"});
        EXPECT_EQ(unknown.status, Status::ExitUsage) << option;
        EXPECT_NE(unknown.message.find("no scene named 'Nowhere'"), std::string::npos)
            << unknown.message;
        // The refusal also offers the known names.
        EXPECT_NE(unknown.message.find("GamePlay"), std::string::npos) << unknown.message;
        EXPECT_EQ(Parse({option, "GamePlay"}).status, Status::Run) << option;
    }
    const std::string help = HelpText();
    for (const char* scene : {"GamePlay", "render-test", "ui-gallery", "level-preview"}) {
        EXPECT_NE(help.find(scene), std::string::npos) << scene;
    }
    // Near neighbours of refused rows that must pass: a host with port and path, an ending in
    // capitals, and a step of exactly the lowest value allowed.
    EXPECT_EQ(Parse({"--analytics-endpoint", "http://127.0.0.1:9/collect"}).status, Status::Run);
    EXPECT_EQ(Parse({"--screenshot", "Shot.PNG"}).status, Status::Run);
    EXPECT_EQ(Parse({"--fixed-dt", "0.0001"}).status, Status::Run);
}

}  // namespace
