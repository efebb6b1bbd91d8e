#pragma once

#include <string>

#include "engine/AdSdk/DirectNetwork.h"
#include "engine/AdSdk/MediationPlatform.h"
#include "game/ads/HalvekSettings.h"

// Where a paid ad impression is reported: the analytics service (straight, not through the
// tracking sinks) and, for the mediation platform and the app-open ads, the attribution service.
// Main thread.
namespace AdRevenue {

// The direct network's format names in the revenue events.
enum class DirectFormat { banner, interstitial, rewardads, appopen };
const char* ToString(DirectFormat format);

// "ad_impression_mediation", "ad_impression", "ad_revenue_sdk" and the attribution record.
void ReportMediation(const Engine::AdSdk::AdInfo& info, const HalvekSettings& settings);

// "ad_revenue_sdk" and "ad_impression_<tag>"; app-open ads also go to the attribution service
// in the currency reported with the value.
void ReportDirect(DirectFormat format, const Engine::AdSdk::AdValue& value,
                  const HalvekSettings& settings);

}  // namespace AdRevenue
