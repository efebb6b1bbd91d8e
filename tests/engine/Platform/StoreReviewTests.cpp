/*
 * Follows a review request and the launch chained to it, frame by frame, through the order of
 * their callbacks.
 */
#include <gtest/gtest.h>

#include "engine/Platform/StoreReview.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// Both steps complete without error, on the main thread, and never inside the call.
TEST(StoreReview, RequestThenLaunchCompleteInLaterFrames) {
    Testing::TestWorld test;
    StoreReview::ResetCounts();
    std::vector<std::string> steps;
    StoreReview::RequestReviewFlow([&](ReviewFlow flow, std::string error) {
        // The error is part of the recorded step, so any error text would break the comparisons
        // below.
        steps.push_back("requested:" + error);
        // Launched from inside the first callback, so its own completion must wait one more frame.
        StoreReview::LaunchReviewFlow(
            flow, [&](std::string launchError) { steps.push_back("launched:" + launchError); });
    });
    EXPECT_TRUE(steps.empty());
    test.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"requested:"}));
    test.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"requested:", "launched:"}));
    EXPECT_EQ(StoreReview::requestCount(), 1);
    EXPECT_EQ(StoreReview::launchCount(), 1);
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "review flow requested"));
}

}  // namespace
