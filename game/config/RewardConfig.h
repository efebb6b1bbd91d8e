/*
 * Plain rows that describe themselves to the JSON serialiser by pairing each key with a member; a
 * new row holds zeros, None and, for a reward, an empty value list.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Serialization/Json.h"
#include "game/config/CatalogueTypes.h"

// A row of a reward table.
struct RewardConfig {
    std::int32_t id = 0;
    float rate = 0.0f;
    double weight = 0.0;
    ItemResourceType itemResourceType = ItemResourceType::None;
    std::vector<std::int32_t> listRewardValue;

    // The quoted key is what the JSON text carries, so a member can be renamed alone, while a
    // changed key no longer matches text written before.
    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        using R = RewardConfig;
        return Engine::Json::Fields(Field("id", &R::id), Field("rate", &R::rate),
                                    Field("weight", &R::weight),
                                    Field("itemResourceType", &R::itemResourceType),
                                    Field("listRewardValue", &R::listRewardValue));
    }
};

// A price in one currency.
struct PriceItemConfig {
    CurrencyType currencyType = CurrencyType::None;
    std::int32_t priceValue = 0;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("currencyType", &PriceItemConfig::currencyType),
                                    Field("priceValue", &PriceItemConfig::priceValue));
    }
};
