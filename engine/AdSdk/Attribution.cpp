/*
 * Turns each ad revenue report into a log line, a stored copy and an analytics event, in that
 * order. The copies sit in one list for the whole process, so they carry over from world to world
 * until ClearRecords empties them.
 */
#include "engine/AdSdk/Attribution.h"

#include "engine/Cloud/Analytics.h"
#include "engine/Core/Log.h"

namespace Engine::AdSdk {
namespace {

std::vector<AdRevenue>& Records() {
    static std::vector<AdRevenue> records;
    return records;
}

}  // namespace

void Attribution::TrackAdRevenue(const AdRevenue& revenue) {
    Log::Info("Attribution: ad revenue {} {} from {}", revenue.amount, revenue.currency,
              revenue.source);
    Records().push_back(revenue);
    std::vector<Cloud::Parameter> parameters = {
        {"source", revenue.source},
        {Cloud::Analytics::kParameterValue, revenue.amount},
        {Cloud::Analytics::kParameterCurrency, revenue.currency}};
    // Optional details that are empty are left out of the event instead of being sent as empty
    // strings.
    if (!revenue.network.empty()) {
        parameters.emplace_back("network", revenue.network);
    }
    if (!revenue.adUnit.empty()) {
        parameters.emplace_back("ad_unit", revenue.adUnit);
    }
    if (!revenue.placement.empty()) {
        parameters.emplace_back("placement", revenue.placement);
    }
    Cloud::Analytics::Instance().LogEvent("attribution_ad_revenue", std::move(parameters));
}

const std::vector<AdRevenue>& Attribution::records() {
    return Records();
}

void Attribution::ClearRecords() {
    Records().clear();
}

}  // namespace Engine::AdSdk
