/*
 * Finds reward records by a linear scan; the pointer handed out points into the vector itself, so
 * changing the list can leave it dangling.
 */
#include "game/config/ItemResourceData.h"

const ItemResourceInfo* ItemResourceData::GetItemResourceInfo(ItemResourceType type) const {
    const int index = GetIndexItemByType(type);
    return index < 0 ? nullptr : &listItemResource[static_cast<std::size_t>(index)];
}

int ItemResourceData::GetIndexItemByType(ItemResourceType type) const {
    for (std::size_t i = 0; i < listItemResource.size(); ++i) {
        if (listItemResource[i].type == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
