/*
 * Holds an item's colours as a value that can be compared and mapped to JSON. GameData relies on
 * the comparison to keep equal records from being appended twice.
 */
#pragma once

#include <utility>
#include <vector>

#include "engine/Serialization/Json.h"
#include "game/core/Color.h"

// The colours of one item, one per part.
struct ItemColorData {
    std::vector<Halvek::Color> colors;

    ItemColorData() = default;
    explicit ItemColorData(std::vector<Halvek::Color> colors) : colors(std::move(colors)) {}

    static constexpr auto JsonFields() {
        return Engine::Json::Fields(Engine::Json::Field("colors", &ItemColorData::colors));
    }
    friend bool operator==(const ItemColorData&, const ItemColorData&) = default;
};
