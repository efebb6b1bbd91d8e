/*
 * Turns a paid ad impression into analytics events and, in some cases, an attribution record.
 * ReportMediation takes revenue as it comes and always adds the attribution record, while
 * ReportDirect first converts micros and adds the record for app-open ads only. Both take their
 * network-specific names from HalvekSettings and the level from the stored player data, and keep
 * no state between calls.
 */
#include "game/ads/AdRevenue.h"

#include <string>
#include <vector>

#include "engine/AdSdk/Attribution.h"
#include "engine/Cloud/Analytics.h"
#include "game/GameData/Scripts/GameData.h"

namespace AdRevenue {
namespace {

using Engine::Cloud::Analytics;
using Engine::Cloud::Parameter;

constexpr const char* kMediationCurrency = "USD";

// Gives 0 when there is no player data, so revenue is still reported before GameData exists.
int StoredLevel() {
    return GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
}

}  // namespace

const char* ToString(DirectFormat format) {
    switch (format) {
        case DirectFormat::banner:
            return "banner";
        case DirectFormat::interstitial:
            return "interstitial";
        case DirectFormat::rewardads:
            return "rewardads";
        // Leaves the switch for the shared return below, which also gives any value outside the
        // enum a valid string instead of running off the end of the function.
        case DirectFormat::appopen:
            break;
    }
    return "appopen";
}

void ReportMediation(const Engine::AdSdk::AdInfo& info, const HalvekSettings& settings) {
    Analytics& analytics = Analytics::Instance();
    // One parameter list serves both impression events, so they cannot drift apart; the revenue
    // event below builds its own because it also carries the level.
    const std::vector<Parameter> impression = {{"ad_format", info.adFormat},
                                               {Analytics::kParameterValue, info.revenue},
                                               {Analytics::kParameterCurrency, kMediationCurrency}};
    analytics.LogEvent("ad_impression_mediation", impression);
    analytics.LogEvent("ad_impression", impression);
    analytics.LogEvent("ad_revenue_sdk",
                       {{Analytics::kParameterLevel, std::to_string(StoredLevel())},
                        {"ad_format", info.adFormat},
                        {Analytics::kParameterValue, info.revenue},
                        {Analytics::kParameterCurrency, kMediationCurrency}});
    // The attribution record repeats the amount and currency of the events, and adds the network,
    // ad unit and placement.
    Engine::AdSdk::AdRevenue record;
    record.source = settings.mediationRevenueSource;
    record.amount = info.revenue;
    record.currency = kMediationCurrency;
    record.network = info.networkName;
    record.adUnit = info.adUnitIdentifier;
    record.placement = info.placement;
    Engine::AdSdk::Attribution::TrackAdRevenue(record);
}

void ReportDirect(DirectFormat format, const Engine::AdSdk::AdValue& value,
                  const HalvekSettings& settings) {
    // The value arrives in millionths of a currency unit: 2'500'000 becomes 2.5. The cast comes
    // before the division, and amounts below one unit keep their fraction, so 1'200 becomes
    // 0.0012.
    const double amount = static_cast<double>(value.valueMicros) / 1'000'000.0;
    const bool appOpen = format == DirectFormat::appopen;
    const std::string& tag = settings.directNetworkTag;
    Analytics& analytics = Analytics::Instance();
    analytics.LogEvent("ad_revenue_sdk",
                       {{Analytics::kParameterLevel, std::to_string(StoredLevel() + 1)},
                        {"ad_platform", tag},
                        {"ad_format", ToString(format)},
                        {"currency", appOpen ? std::string("USD") : value.currencyCode},
                        {"value", amount}});
    // The tag is part of the event name as well as a parameter, so changing directNetworkTag in
    // the settings starts a differently named event.
    analytics.LogEvent("ad_impression_" + tag, {{"ad_platform", tag},
                                                {"ad_format", ToString(format)},
                                                {"currency", "USD"},
                                                {"value", amount}});
    if (appOpen) {
        Engine::AdSdk::AdRevenue record;
        record.source = settings.directRevenueSource;
        record.amount = amount;
        record.currency = value.currencyCode;
        Engine::AdSdk::Attribution::TrackAdRevenue(record);
    }
}

}  // namespace AdRevenue
