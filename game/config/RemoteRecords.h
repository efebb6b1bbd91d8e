#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Serialization/Json.h"

// The records the operator tunes on the server. Each is one remote parameter: the key is the
// record's type name (kRemoteKey) and the value is the whole record as JSON text, members in the
// order below. A newly made record is all 0, false and empty lists; the defaults come from
// content and the live values from the server.
namespace Halvek::RemoteService {

struct ApiInfor {
    static constexpr std::string_view kRemoteKey = "ApiInfor";

    bool IsEnableDebug = false;               // log output on (true) or off once the data is ready
    bool UseGDPR = false;                     // the consent popup must be shown before ads start
    float InterstitialInterval = 0.0f;        // seconds of game time between interstitials
    float DirectInterstitialInterval = 0.0f;  // the same for the direct network's own check
    float TimeLoading = 0.0f;                 // not read
    bool AppOpenAfterAds = false;             // not read
    std::string PrivacyPolicyLink;            // the privacy page the consent panel opens

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(
            Field("IsEnableDebug", &ApiInfor::IsEnableDebug), Field("UseGDPR", &ApiInfor::UseGDPR),
            Field("InterstitialInterval", &ApiInfor::InterstitialInterval),
            Field("DirectInterstitialInterval", &ApiInfor::DirectInterstitialInterval),
            Field("TimeLoading", &ApiInfor::TimeLoading),
            Field("AppOpenAfterAds", &ApiInfor::AppOpenAfterAds),
            Field("PrivacyPolicyLink", &ApiInfor::PrivacyPolicyLink));
    }
    friend bool operator==(const ApiInfor&, const ApiInfor&) = default;
};

struct GameRemote {
    static constexpr std::string_view kRemoteKey = "GameRemote";

    bool NoInternetBlock = false;            // the offline watchdog blocks the game
    bool useAdsIngame = false;               // not read
    bool ShowMoregameVictory = false;        // the promoted games strip on the victory screen
    bool useAppopenFloor = false;            // not read
    std::int32_t BonusDiamondRewardAds = 0;  // diamonds on top of ad-multiplied victory coins
    float CleanPercent = 0.0f;               // not read
    bool SelectLevelTest = false;            // the home screen's level-select test button
    bool ShowAdsOnStarCollect = false;       // the extra ad breaks and interstitials

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(
            Field("NoInternetBlock", &GameRemote::NoInternetBlock),
            Field("useAdsIngame", &GameRemote::useAdsIngame),
            Field("ShowMoregameVictory", &GameRemote::ShowMoregameVictory),
            Field("useAppopenFloor", &GameRemote::useAppopenFloor),
            Field("BonusDiamondRewardAds", &GameRemote::BonusDiamondRewardAds),
            Field("CleanPercent", &GameRemote::CleanPercent),
            Field("SelectLevelTest", &GameRemote::SelectLevelTest),
            Field("ShowAdsOnStarCollect", &GameRemote::ShowAdsOnStarCollect));
    }
    friend bool operator==(const GameRemote&, const GameRemote&) = default;
};

// Carried for the operator; the wheel reads its own configuration asset.
struct SpinConfig {
    static constexpr std::string_view kRemoteKey = "SpinConfig";

    std::int32_t TimeResetSpin = 0;
    std::vector<float> ListPercentageSpin;
    std::vector<std::int32_t> ListTypeSpinReward;
    std::vector<std::int32_t> ListTypeSpin;
    std::vector<std::int32_t> ListValueSpin;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("TimeResetSpin", &SpinConfig::TimeResetSpin),
                                    Field("ListPercentageSpin", &SpinConfig::ListPercentageSpin),
                                    Field("ListTypeSpinReward", &SpinConfig::ListTypeSpinReward),
                                    Field("ListTypeSpin", &SpinConfig::ListTypeSpin),
                                    Field("ListValueSpin", &SpinConfig::ListValueSpin));
    }
    friend bool operator==(const SpinConfig&, const SpinConfig&) = default;
};

// Carried for the operator; the daily reward reads its own configuration asset.
struct DailyRewardConfig {
    static constexpr std::string_view kRemoteKey = "DailyRewardConfig";

    std::int32_t dailyCoinDay1 = 0;
    std::int32_t dailyCoinDay2 = 0;
    std::int32_t dailyCoinDay3 = 0;
    std::int32_t dailyCoinDay4 = 0;
    std::int32_t dailyCoinDay5 = 0;
    std::int32_t dailyCoinDay6 = 0;
    std::int32_t dailyCoinDay7 = 0;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        using R = DailyRewardConfig;
        return Engine::Json::Fields(
            Field("dailyCoinDay1", &R::dailyCoinDay1), Field("dailyCoinDay2", &R::dailyCoinDay2),
            Field("dailyCoinDay3", &R::dailyCoinDay3), Field("dailyCoinDay4", &R::dailyCoinDay4),
            Field("dailyCoinDay5", &R::dailyCoinDay5), Field("dailyCoinDay6", &R::dailyCoinDay6),
            Field("dailyCoinDay7", &R::dailyCoinDay7));
    }
    friend bool operator==(const DailyRewardConfig&, const DailyRewardConfig&) = default;
};

// The skin offer, read by position i: one id list serves the gun, the knife and the hammer.
struct SkinConfig {
    static constexpr std::string_view kRemoteKey = "SkinConfig";

    std::vector<std::int32_t> ListTotalSkin;     // skin id at position i
    std::vector<std::int32_t> Cost;              // coin price of position i
    std::vector<std::int32_t> TypeSkinResource;  // non-zero: one rewarded ad; 0: bought with coins

    // The shop reads the three lists by position, so a text whose lists differ in length is
    // malformed (the record keeps what it had).
    void OnAfterDeserialize() const;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("ListTotalSkin", &SkinConfig::ListTotalSkin),
                                    Field("Cost", &SkinConfig::Cost),
                                    Field("TypeSkinResource", &SkinConfig::TypeSkinResource));
    }
    friend bool operator==(const SkinConfig&, const SkinConfig&) = default;
};

struct CoinAdsConfig {
    static constexpr std::string_view kRemoteKey = "CoinAdsConfig";

    std::int32_t coinAdsAmount = 0;  // coins one rewarded ad grants in the more-coins popup

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("coinAdsAmount", &CoinAdsConfig::coinAdsAmount));
    }
    friend bool operator==(const CoinAdsConfig&, const CoinAdsConfig&) = default;
};

struct CollectionConfig {
    static constexpr std::string_view kRemoteKey = "CollectionConfig";

    std::int32_t buySlotCost = 0;     // coins for one more row of shelf slots
    std::int32_t buyCabinetCost = 0;  // coins for a new cabinet

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("buySlotCost", &CollectionConfig::buySlotCost),
                                    Field("buyCabinetCost", &CollectionConfig::buyCabinetCost));
    }
    friend bool operator==(const CollectionConfig&, const CollectionConfig&) = default;
};

}  // namespace Halvek::RemoteService
