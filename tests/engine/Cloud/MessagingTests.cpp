#include <gtest/gtest.h>

#include <thread>

#include "engine/Cloud/Messaging.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::Cloud;

namespace {

// The token is made once per installation: a later start reads the same one.
TEST(Messaging, TheTokenIsKeptAcrossStartsAndGivenToListenersNextFrame) {
    Testing::TestWorld test;
    const auto file = test.dataFolder() / "messaging" / "token";
    std::string first;
    {
        Messaging messaging(file);
        first = messaging.token();
        EXPECT_EQ(first.size(), 32u);
        std::vector<std::string> received;
        messaging.AddTokenReceivedListener(
            [&](const std::string& token) { received.push_back(token); });
        EXPECT_TRUE(received.empty());
        test.Step();
        EXPECT_EQ(received, std::vector<std::string>{first});
    }
    EXPECT_EQ(Messaging(file).token(), first);
    std::filesystem::remove(file);
    EXPECT_NE(Messaging(file).token(), first);
}

// Messages injected from any thread arrive on the main thread, in order, in the next frame.
TEST(Messaging, InjectedMessagesArriveOnTheMainThread) {
    Testing::TestWorld test;
    Messaging& messaging = Messaging::Instance();
    EXPECT_EQ(&messaging, &Messaging::Instance());
    std::vector<std::string> ids;
    std::thread::id thread;
    messaging.messageReceived += [&](const Message& message) {
        ids.push_back(message.messageId + ":" + message.data.at("reward"));
        thread = std::this_thread::get_id();
    };
    std::thread([&] {
        messaging.InjectMessage({"sender", "m1", {{"reward", "coins"}}, "Hello", "Come back"});
        messaging.InjectMessage({"sender", "m2", {{"reward", "gems"}}, "", ""});
    }).join();
    EXPECT_TRUE(ids.empty());
    test.Step();
    EXPECT_EQ(ids, (std::vector<std::string>{"m1:coins", "m2:gems"}));
    EXPECT_EQ(thread, std::this_thread::get_id());
}

// A message still queued when its service goes is dropped, not delivered to a dead service.
TEST(Messaging, MessagesQueuedForAServiceThatIsGoneAreDropped) {
    Testing::TestWorld test;
    int delivered = 0;
    {
        Messaging messaging(test.dataFolder() / "token");
        messaging.messageReceived += [&](const Message&) { ++delivered; };
        messaging.InjectMessage({});
    }
    test.Step();
    EXPECT_EQ(delivered, 0);
}

}  // namespace
