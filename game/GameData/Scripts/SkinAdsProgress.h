#pragma once

#include <cstdint>

#include "engine/Serialization/Json.h"

namespace Halvek::SaveData {

// Rewarded ads watched towards one skin.
struct SkinAdsProgress {
    // The skin's record id: a gun's skin id, 1000 + a knife's, 2000 + a hammer's (the skin shop's
    // SkinShopItem::AdsProgressId; the kinds share skin ids).
    std::int32_t id = 0;
    std::int32_t currentProgress = 0;

    SkinAdsProgress() = default;
    SkinAdsProgress(std::int32_t id, std::int32_t currentProgress)
        : id(id), currentProgress(currentProgress) {}

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        // These strings are the names in the saved JSON, so changing one stops existing saves from
        // matching its field.
        return Engine::Json::Fields(Field("id", &SkinAdsProgress::id),
                                    Field("currentProgress", &SkinAdsProgress::currentProgress));
    }
    friend bool operator==(const SkinAdsProgress&, const SkinAdsProgress&) = default;
};

}  // namespace Halvek::SaveData
