/*
 * Looks up level records by index, refusing with an exception rather than returning null.
 */
#include "game/config/GameConfig.h"

#include <stdexcept>
#include <string>

const ItemCollectionInfo& GameConfig::GetLevel(int index) const {
    if (!itemCollectionData) {
        throw std::out_of_range("GameConfig: no level catalogue is wired");
    }
    const auto& levels = itemCollectionData->listItemCollection;
    // The negative test comes first: cast to size_t, -1 would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        throw std::out_of_range("GameConfig: there is no level record " + std::to_string(index));
    }
    return levels[static_cast<std::size_t>(index)];
}
