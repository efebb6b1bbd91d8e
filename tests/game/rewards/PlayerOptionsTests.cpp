/*
 * Follows the player options through one preference file: defaults, changes, the saved text, and
 * reading back after the store is closed and reopened. The store is shared by the whole process,
 * so the test opens a file in its own data folder and clears and closes it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Storage/Prefs.h"
#include "engine/Testing/TestWorld.h"
#include "game/rewards/PlayerOptions.h"

namespace {

using Option = PlayerOptions::Option;

TEST(PlayerOptions, OffUntilSetKeptInThePreferenceFileAcrossStarts) {
    Engine::Testing::TestWorld test;
    const auto file = test.dataFolder() / "prefs.json";
    Engine::Prefs::Open(file);
    for (Option option : PlayerOptions::kAll) {
        EXPECT_FALSE(PlayerOptions::Get(option)) << PlayerOptions::Key(option);
    }
    EXPECT_FLOAT_EQ(PlayerOptions::FlightSeconds(1.0f), 1.0f);

    // Compared with a starting value, since the counter may already have moved. Three calls make
    // two real changes.
    const int before = PlayerOptions::Revision();
    PlayerOptions::Set(Option::ReducedMotion, true);
    PlayerOptions::Set(Option::LeftHanded, true);
    PlayerOptions::Set(Option::LeftHanded, true);  // no change
    EXPECT_EQ(PlayerOptions::Revision(), before + 2);
    EXPECT_FLOAT_EQ(PlayerOptions::FlightSeconds(1.0f), PlayerOptions::kReducedFlightShare);

    // Saved at once: the file holds them before the store is closed.
    std::ifstream in(file);
    std::stringstream text;
    // Read through a separate stream while the store is still open, so only what has reached the
    // file counts.
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Option.ReducedMotion\":1"), std::string::npos) << text.str();

    Engine::Prefs::Close();
    EXPECT_FALSE(PlayerOptions::ReducedMotion()) << "closed: forgotten in memory";
    Engine::Prefs::Open(file);
    EXPECT_TRUE(PlayerOptions::ReducedMotion());
    EXPECT_TRUE(PlayerOptions::LeftHanded());
    EXPECT_FALSE(PlayerOptions::DirtTexture());
    EXPECT_FALSE(PlayerOptions::ShowRemainingDirt());
    // Switching off is stored as well, or the earlier true would return on reopening.
    PlayerOptions::Set(Option::ReducedMotion, false);
    Engine::Prefs::Close();
    Engine::Prefs::Open(file);
    EXPECT_FALSE(PlayerOptions::ReducedMotion());
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Close();
}

}  // namespace
