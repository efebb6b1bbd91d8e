/*
 * Tests that the dependency check delivers its result through the frame loop. Each case sets or
 * clears a forced status, starts the check with a continuation, and steps the test world once; the
 * continuation must not have run before that step and must have run after it, on the calling
 * thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Cloud/CloudApp.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::Cloud;

namespace {

// The check ends on the main thread in a later frame, never inside the call; the test switch
// makes it report a failure status.
TEST(CloudApp, DependencyCheckReportsOnTheMainThreadInALaterFrame) {
    Testing::TestWorld test;
    struct Case {
        std::optional<DependencyStatus> forced;
        DependencyStatus expected;
    };
    // Without a forced status the check reports Available.
    for (const Case c : {Case{std::nullopt, DependencyStatus::Available},
                         Case{DependencyStatus::UnavailableUpdateRequired,
                              DependencyStatus::UnavailableUpdateRequired}}) {
        CloudApp::SetDependencyStatusForTests(c.forced);
        std::optional<DependencyStatus> status;
        std::thread::id thread;
        CloudApp::CheckAndFixDependenciesAsync().ContinueWith(
            [&](const Task<DependencyStatus>& task) {
                status = task.result();
                thread = std::this_thread::get_id();
            });
        EXPECT_FALSE(status);
        test.Step();
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, c.expected);
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    // The override is set through a static function and not held by the test world, so it is
    // cleared for later tests.
    CloudApp::SetDependencyStatusForTests(std::nullopt);
    EXPECT_STREQ(CloudApp::StatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

}  // namespace
