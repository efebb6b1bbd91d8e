/*
 * Checks which addresses Web::OpenURL accepts and how an accepted one reaches the launcher
 * program. The first test judges by the return value, the list of opened addresses and the test
 * world's log. The second sets a real shell script as the launcher and reads back the arguments it
 * wrote to a file, so it needs a system that can run /bin/sh.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Platform/Web.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

TEST(WebOpenURL, OnlyHttpHttpsAndStoreLinksAreAccepted) {
    Testing::TestWorld test;
    Web::ClearOpenedUrls();
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com/game?id=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.example.game", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Web::OpenURL(c.address), c.accepted);
    }
    // Four of the twelve cases are accepted, and each of the other eight logs one error.
    EXPECT_EQ(Web::openedUrls().size(), 4u);
    EXPECT_EQ(test.log().Count(LogLevel::Error), 8);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "OpenURL refused 'ftp://example.com/file'"));
}

// The launcher gets the address as its one argument, exactly as given: nothing in it is read by
// a shell.
TEST(WebOpenURL, TheLauncherReceivesTheAddressAsOneArgument) {
    Testing::TestWorld test;
    const std::filesystem::path folder = test.dataFolder();
    const std::filesystem::path script = folder / "launcher.sh";
    const std::filesystem::path out = folder / "args.txt";
    {
        std::ofstream file(script);
        // Writing under a .tmp name and then renaming means the wait below finds the output whole
        // or not at all.
        file << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \""
             << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // In a shell, ${IFS} expands to whitespace, so expanding this address would run touch and
    // create the file checked for at the end.
    const std::string address =
        "https://example.com/?q=$(touch${IFS}" + (folder / "pwned").string() + ");echo|x&y";
    Web::SetUrlLauncher(script.string());
    EXPECT_TRUE(Web::OpenURL(address));
    Web::SetUrlLauncher("");
    // The script is a separate process, so its output is polled for, up to five seconds.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(std::filesystem::exists(out));
    std::ifstream in(out);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, address);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

}  // namespace
