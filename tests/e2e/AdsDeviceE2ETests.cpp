#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameProcess.h"

namespace {

// The bot plays through the network adapters while the simulated networks misbehave: the game
// stays playable (each level won, each victory paid, no fault logged).
TEST(AdsDeviceE2E, TheGameStaysPlayableWhenTheNetworksFailOrAnswerLate) {
    struct Case {
        const char* name;
        std::vector<std::string> network;
    };
    const std::vector<Case> cases = {
        {"every load fails", {"--ad-fill", "0"}},
        {"answers come a minute late", {"--ad-latency", "60"}},
        {"a third of the loads fill, two seconds late", {"--ad-fill", "0.3", "--ad-latency", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        E2E::GameProcess game;
        std::vector<std::string> arguments = {"--ads", "device", "--autoplay", "2", "--seed", "3"};
        arguments.insert(arguments.end(), c.network.begin(), c.network.end());
        EXPECT_EQ(game.Run(arguments), 0) << game.out() << game.err().substr(0, 2000);
        EXPECT_NE(game.out().find("autoplay: 2 of 2 levels won"), std::string::npos) << game.out();
    }
}

}  // namespace
