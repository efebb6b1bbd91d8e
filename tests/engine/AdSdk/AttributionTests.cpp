/*
 * Reports one ad revenue through Attribution and follows it to three places: the records in
 * memory, the log, and the analytics file, which is read back from disk as JSON.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/AdSdk/Attribution.h"
#include "engine/Cloud/Analytics.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::AdSdk;

namespace {

TEST(Attribution, RevenueGoesToTheLogAndTheAnalyticsFile) {
    Testing::TestWorld test;
    // The records are static and outlive a test, so they are cleared before and after.
    Attribution::ClearRecords();
    Attribution::TrackAdRevenue({Attribution::kSourceDirect, 0.0025, "EUR", "", "open-1", ""});
    ASSERT_EQ(Attribution::records().size(), 1u);
    EXPECT_EQ(Attribution::records()[0].currency, "EUR");
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "ad revenue 0.0025 EUR from direct_network"));

    std::ifstream in(Cloud::Analytics::Instance().eventsFile());
    std::string line;
    // The revenue event has to be the first line written to the file.
    ASSERT_TRUE(std::getline(in, line));
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event.at("name"), "attribution_ad_revenue");
    // The whole object is compared, so an extra parameter would fail the test as much as a missing
    // one.
    EXPECT_EQ(
        event.at("params"),
        nlohmann::json::parse(
            R"({"source":"direct_network","value":0.0025,"currency":"EUR","ad_unit":"open-1"})"));
    Attribution::ClearRecords();
}

}  // namespace
