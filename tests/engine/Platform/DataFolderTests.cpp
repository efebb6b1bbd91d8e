/*
 * Checks the order in which the data folder is chosen: XDG_DATA_HOME, then HOME, then the user
 * database, with ScopedEnv restoring both variables afterwards.
 */
#include "engine/Platform/DataFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "ScopedEnv.h"

namespace {

using Engine::DefaultDataFolder;
using Engine::Testing::ScopedEnv;

TEST(DataFolder, FollowsXdgDataHomeThenHome) {
    ScopedEnv data("XDG_DATA_HOME", "/data/home");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DefaultDataFolder(), "/data/home/shinebox");

    // Empty, unset or relative values do not count.
    for (const char* ignored : {"", "relative/path", static_cast<const char*>(nullptr)}) {
        // A null pointer makes Set remove the variable.
        data.Set(ignored);
        EXPECT_EQ(DefaultDataFolder(), "/home/player/.local/share/shinebox")
            << (ignored ? ignored : "(unset)");
    }
}

TEST(DataFolder, FallsBackToTheUserDatabaseWithoutHome) {
    passwd* user = ::getpwuid(::getuid());
    if (!user || !user->pw_dir || !*user->pw_dir) {
        GTEST_SKIP() << "this user has no entry in the user database";
    }
    // Copied into a path at once, because getpwuid returns static storage that a later lookup may
    // overwrite.
    std::filesystem::path expected = std::filesystem::path(user->pw_dir) / ".local/share/shinebox";
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // HOME is tried empty and then unset, and both must lead to the user database.
    ScopedEnv home("HOME", "");
    EXPECT_EQ(DefaultDataFolder(), expected);
    home.Set(nullptr);
    EXPECT_EQ(DefaultDataFolder(), expected);
}

}  // namespace
