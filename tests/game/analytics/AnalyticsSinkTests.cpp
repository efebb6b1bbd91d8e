/*
 * Checks when AnalyticsSink passes events on and how it converts parameter values. The gate test
 * forces the outcome of the cloud check, sends events before and after the frame in which the
 * check ends, and reads the service's event file at each stage; it runs once per outcome. The
 * conversion test calls the static ParseParameter directly and needs no world.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AnalyticsTestSupport.h"
#include "engine/Cloud/Analytics.h"
#include "engine/Cloud/CloudApp.h"
#include "engine/Testing/TestWorld.h"
#include "game/analytics/AnalyticsSink.h"

namespace {

using namespace Halvek::Analytics;
using Engine::Cloud::CloudApp;
using Engine::Cloud::DependencyStatus;

class AnalyticsSinkTest : public ::testing::TestWithParam<DependencyStatus> {
protected:
    // The forced status is global, so it is cleared for the tests that follow.
    ~AnalyticsSinkTest() override { CloudApp::SetDependencyStatusForTests(std::nullopt); }
    Engine::Testing::TestWorld test;
};

// Before the cloud check ends, an event with parameters waits at the gate and is sent when the
// check ends, whatever its outcome; one without parameters is lost.
TEST_P(AnalyticsSinkTest, EventsWithParametersWaitForTheCloudCheck) {
    CloudApp::SetDependencyStatusForTests(GetParam());
    AnalyticsSink sink;
    sink.Init({});
    sink.TrackEvent("early_plain");
    sink.TrackEvent("early_with_params", {{"level", "3"}});
    EXPECT_TRUE(AnalyticsTest::WrittenEvents(test.dataFolder()).empty());
    EXPECT_FALSE(sink.InitSuccess());

    test.Step();
    const auto written = AnalyticsTest::WrittenEvents(test.dataFolder());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["name"], "early_with_params");
    EXPECT_EQ(written[0]["params"]["level"], "3");
    EXPECT_TRUE(sink.InitSuccess());

    sink.TrackEvent("later_plain");
    // The file still holds the early event, so 2 means the plain event was written too and 1 means
    // it was dropped.
    EXPECT_EQ(AnalyticsTest::WrittenEvents(test.dataFolder()).size(),
              GetParam() == DependencyStatus::Available ? 2u : 1u)
        << "events without parameters need a usable SDK";
}

INSTANTIATE_TEST_SUITE_P(CheckOutcome, AnalyticsSinkTest,
                         ::testing::Values(DependencyStatus::Available,
                                           DependencyStatus::UnavailableOther),
                         [](const auto& info) { return CloudApp::StatusName(info.param); });

TEST(AnalyticsSink, ParseParameterKeepsTextAndNumbersAndWritesTheRestAsText) {
    using Value = std::variant<std::string, std::int64_t, double>;
    struct Case {
        TrackingValue input;
        Value expected;
    };
    // The value 1 << 40 does not fit in 32 bits, so narrowing would show, and 0.25 is exact in
    // binary, so the float widens to the same double.
    const Case cases[] = {
        {"Coin", std::string("Coin")},
        {42, std::int64_t{42}},
        {std::int64_t{1} << 40, std::int64_t{1} << 40},
        {0.25f, 0.25},
        {1.5, 1.5},
        {true, std::string("True")},
        {false, std::string("False")},
        {AnalyticID::LocationTracking::spin_popup, std::string("spin_popup")},
    };
    for (const Case& c : cases) {
        const Engine::Cloud::Parameter parameter = AnalyticsSink::ParseParameter("key", c.input);
        EXPECT_EQ(parameter.name, "key");
        // Variants are equal only when they hold the same type, so 42 passed on as 42.0 would
        // fail.
        EXPECT_EQ(parameter.value, c.expected) << c.input.Text();
    }
}

}  // namespace
