#pragma once

#include <string>
#include <vector>

namespace Engine::AdSdk {

// One paid ad impression as the attribution service gets it.
struct AdRevenue {
    std::string source;  // which ad network paid (see the constants below)
    double amount = 0.0;
    std::string currency = "USD";
    std::string network;  // optional details
    std::string adUnit;
    std::string placement;
};

// The attribution service: ad revenue by source, amount and currency. The desktop has no
// attribution back end: each record is written to the log and to the analytics file (event
// "attribution_ad_revenue") and kept for tests. Main thread.
class Attribution {
public:
    static constexpr const char* kSourceMediation = "mediation";
    static constexpr const char* kSourceDirect = "direct_network";

    static void TrackAdRevenue(const AdRevenue& revenue);
    static const std::vector<AdRevenue>& records();
    static void ClearRecords();
};

}  // namespace Engine::AdSdk
