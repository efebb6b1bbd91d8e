#pragma once

#include <string>
#include <vector>

#include "game/config/CatalogueTypes.h"

// The icon and texts of one kind of reward.
struct ItemResourceInfo {
    std::string nameItem;
    ItemResourceType type = ItemResourceType::None;
    std::string icon;  // sprite name
    std::string detail;
};

// The reward icons catalogue.
struct ItemResourceData {
    std::vector<ItemResourceInfo> listItemResource;

    // The first record of `type`, or nullptr.
    const ItemResourceInfo* GetItemResourceInfo(ItemResourceType type) const;
    // The index of that record, or -1.
    int GetIndexItemByType(ItemResourceType type) const;
};
