/*
 * Exercises the check that cloud services are usable, which callbacks wait for. A request made
 * before the answer is queued and starts a check if none is running; a later frame takes the
 * answer and runs the queue in order, whether the check succeeded or not. After a success,
 * requests run within the call. This state is static but belongs to the current world, so the
 * tests step frames and replace worlds to move it along.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Cloud/CloudApp.h"
#include "engine/Testing/TestWorld.h"
#include "game/config/RemoteService/CloudBootstrap.h"

namespace {

using Engine::LogLevel;
using Engine::Cloud::CloudApp;
using Engine::Cloud::DependencyStatus;
using Halvek::RemoteService::CloudBootstrap;

class CloudBootstrapTest : public ::testing::Test {
protected:
    // The forced status is static, so it is cleared here to keep it from reaching the next test.
    ~CloudBootstrapTest() override { CloudApp::SetDependencyStatusForTests(std::nullopt); }

    // Names of the requests in the order they ran. The callbacks hold it by reference.
    std::vector<std::string> ran;
};

TEST_F(CloudBootstrapTest, RequestsWaitForTheCheckInOrderAndRunAtOnceAfterIt) {
    Engine::Testing::TestWorld test;
    CloudApp::SetDependencyStatusForTests(DependencyStatus::Available);
    CloudBootstrap::CheckAndTryInit([&] { ran.push_back("first"); });
    // Joins the check already running: both requests wait, and one frame later both have run.
    CloudBootstrap::CheckAndTryInit([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "the check ends on the main thread in a later frame";
    EXPECT_TRUE(CloudBootstrap::sIsInitializing());
    EXPECT_EQ(CloudBootstrap::WaitingCount(), 2);

    test.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(CloudBootstrap::HasInstance());
    EXPECT_EQ(CloudBootstrap::sInstance(), &CloudApp::DefaultInstance());
    EXPECT_FALSE(CloudBootstrap::sIsInitializing());
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "Cloud services are available"));

    CloudBootstrap::CheckAndTryInit([&] { ran.push_back("later"); });
    EXPECT_EQ(ran.back(), "later") << "runs within the call once available";
    test.Step(3);
    EXPECT_EQ(ran.size(), 3u) << "each request runs once";
}

TEST_F(CloudBootstrapTest, AFailedCheckStillRunsTheRequestsAndTheNextRequestChecksAgain) {
    Engine::Testing::TestWorld test;
    CloudApp::SetDependencyStatusForTests(DependencyStatus::UnavailableMissing);
    CloudBootstrap::CheckAndTryInit([&] {
        ran.push_back("fetch");
        // A request made by a waiting one waits for a check of its own.
        CloudBootstrap::CheckAndTryInit([&] { ran.push_back("nested"); });
    });
    // The running check has its answer; the next one will find the SDK usable.
    CloudApp::SetDependencyStatusForTests(DependencyStatus::Available);
    test.Step();
    // The nested request is not run by the pass that is emptying the queue. If it were, a request
    // that repeats itself after each failure could keep that pass going without end.
    EXPECT_EQ(ran, (std::vector<std::string>{"fetch"}));
    EXPECT_FALSE(CloudBootstrap::HasInstance());
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "UnavailableMissing"));
    EXPECT_TRUE(CloudBootstrap::sIsInitializing()) << "the nested request started a new check";

    test.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"fetch", "nested"}));
    EXPECT_TRUE(CloudBootstrap::HasInstance());
}

TEST_F(CloudBootstrapTest, ANewWorldIsANewRun) {
    CloudApp::SetDependencyStatusForTests(DependencyStatus::Available);
    {
        Engine::Testing::TestWorld first;
        CloudBootstrap::CheckAndTryInit([&] { ran.push_back("first world"); });
        first.Step();
        ASSERT_TRUE(CloudBootstrap::HasInstance());
        // Despite its label this one does run, at once, because the first world's check has
        // already succeeded.
        CloudBootstrap::CheckAndTryInit([&] { ran.push_back("never checked"); });
    }
    {
        // A check left running by a world that ended is forgotten too.
        Engine::Testing::TestWorld second;
        CloudApp::SetDependencyStatusForTests(std::nullopt);
        EXPECT_FALSE(CloudBootstrap::HasInstance());
        // No frame is stepped in this world, so the request is still waiting when the world ends,
        // and it is dropped without being run.
        CloudBootstrap::CheckAndTryInit([&] { ran.push_back("second world"); });
    }
    Engine::Testing::TestWorld third;
    // The second world ended with its check unfinished. Were that flag to survive, the next
    // request would wait for an answer that never comes.
    EXPECT_FALSE(CloudBootstrap::sIsInitializing());
    CloudBootstrap::CheckAndTryInit([&] { ran.push_back("third world"); });
    third.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first world", "never checked", "third world"}));
}

}  // namespace
