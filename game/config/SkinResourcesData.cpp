/*
 * Searches the list from the front; the pointer returned is valid only until listSkinResource
 * changes.
 */
#include "game/config/SkinResourcesData.h"

const SkinResourceInfo* SkinResourcesData::GetSkinResourceInfo(std::int32_t id) const {
    for (const SkinResourceInfo& info : listSkinResource) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}
