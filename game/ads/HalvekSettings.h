#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Serialization/Json.h"
#include "game/ads/AppOpenPlacement.h"

// Which ad network setup the game runs.
enum class MediationType : std::int32_t {
    None = 0,
    DirectNetwork = 1,
    MediationA = 2,
    MediationB = 3
};

// Which attribution service receives the ad revenue.
enum class MMPType : std::int32_t {
    None = 0,
    AttributionA = 1,
    AttributionB = 2,
    AttributionC = 3
};

// App-open unit ids of one placement, tried in order.
struct AdsIdsGroup {
    AppOpenPlacement placement = AppOpenPlacement::app_open_ads;
    std::vector<std::string> adsIds;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("placement", &AdsIdsGroup::placement),
                                    Field("adsIds", &AdsIdsGroup::adsIds));
    }
};

// The operator's account settings of the ad and attribution services, a data asset loaded from
// the built-in resources at "HalvekSettings" (content reads it from a settings file). Only
// buildVersion, mediationType, the direct network's unit ids and mediation platform A's key and
// unit ids and the revenue names are read while the game runs; the rest serve the build setup of
// the SDKs.
struct HalvekSettings {
    std::string buildVersion;
    bool useSkeletalAnimation = true;
    bool useStoreReview = true;
    bool useLocalNotification = false;
    bool useCloudServices = true;
    MMPType mmpType = MMPType::None;
    std::string attributionBAppToken;
    std::string attributionADevKey;
    std::string attributionAAppID;
    std::string attributionCApiKey;
    std::string attributionCApiSecret;
    MediationType mediationType = MediationType::None;
    bool useAdsIngame = true;
    bool useDirectAppOpen = true;
    bool useDirectNativeAds = false;
    bool mixDirectAndMediation = true;
    std::string directAppID;
    std::vector<AdsIdsGroup> directAppOpenIDs;  // the first group is used
    std::vector<std::string> directBannerIDs;
    std::vector<std::string> directInterstitialIDs;
    std::vector<std::string> directRewardVideoIDs;
    std::vector<std::string> directNativeIDs;
    std::string mediationBAppKey;
    std::string mediationASdkKey;
    std::string mediationABannerID;
    std::string mediationAInterstitialID;
    std::string mediationARewardVideoID;
    std::string mediationAMRECsID;
    // Who paid, as the attribution service's revenue records name the two networks.
    std::string mediationRevenueSource = "mediation";
    std::string directRevenueSource = "direct_network";
    // The direct network's platform tag in the revenue events ("ad_impression_<tag>").
    std::string directNetworkTag = "direct";
    // Where the three-slot strip of the operator's games downloads its list (empty: no strip).
    std::string moreGameListAddress;

    // The path the asset is registered at.
    static constexpr const char* kResourcePath = "HalvekSettings";

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        using S = HalvekSettings;
        return Engine::Json::Fields(
            Field("buildVersion", &S::buildVersion),
            Field("useSkeletalAnimation", &S::useSkeletalAnimation),
            Field("useStoreReview", &S::useStoreReview),
            Field("useLocalNotification", &S::useLocalNotification),
            Field("useCloudServices", &S::useCloudServices), Field("mmpType", &S::mmpType),
            Field("attributionBAppToken", &S::attributionBAppToken),
            Field("attributionADevKey", &S::attributionADevKey),
            Field("attributionAAppID", &S::attributionAAppID),
            Field("attributionCApiKey", &S::attributionCApiKey),
            Field("attributionCApiSecret", &S::attributionCApiSecret),
            Field("mediationType", &S::mediationType), Field("useAdsIngame", &S::useAdsIngame),
            Field("useDirectAppOpen", &S::useDirectAppOpen),
            Field("useDirectNativeAds", &S::useDirectNativeAds),
            Field("mixDirectAndMediation", &S::mixDirectAndMediation),
            Field("directAppID", &S::directAppID), Field("directAppOpenIDs", &S::directAppOpenIDs),
            Field("directBannerIDs", &S::directBannerIDs),
            Field("directInterstitialIDs", &S::directInterstitialIDs),
            Field("directRewardVideoIDs", &S::directRewardVideoIDs),
            Field("directNativeIDs", &S::directNativeIDs),
            Field("mediationBAppKey", &S::mediationBAppKey),
            Field("mediationASdkKey", &S::mediationASdkKey),
            Field("mediationABannerID", &S::mediationABannerID),
            Field("mediationAInterstitialID", &S::mediationAInterstitialID),
            Field("mediationARewardVideoID", &S::mediationARewardVideoID),
            Field("mediationAMRECsID", &S::mediationAMRECsID),
            Field("mediationRevenueSource", &S::mediationRevenueSource),
            Field("directRevenueSource", &S::directRevenueSource),
            Field("directNetworkTag", &S::directNetworkTag),
            Field("moreGameListAddress", &S::moreGameListAddress));
    }
};
