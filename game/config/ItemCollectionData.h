#pragma once

#include <vector>

#include "game/config/ItemCollectionInfo.h"

// The level catalogue: listItemCollection[i] is the level with index i.
struct ItemCollectionData {
    std::vector<ItemCollectionInfo> listItemCollection;

    // Sets every record's id to its index.
    void OnValidate();
};
