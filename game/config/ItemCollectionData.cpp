/*
 * Renumbers the level records so that ids follow list order.
 */
#include "game/config/ItemCollectionData.h"

void ItemCollectionData::OnValidate() {
    for (std::size_t i = 0; i < listItemCollection.size(); ++i) {
        listItemCollection[i].id = static_cast<std::int32_t>(i);
    }
}
