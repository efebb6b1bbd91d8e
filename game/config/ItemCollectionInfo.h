#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Prefab.h"
#include "game/config/CatalogueTypes.h"

namespace Engine {
class Material;
}

using MaterialRef = std::shared_ptr<Engine::Material>;

// One level and its collectable item. The templates and materials are filled in by the content
// that builds the item; empty ones mean "not built yet".
struct ItemCollectionInfo {
    std::string nameItem;  // the name players see, or its key in the string tables
    std::int32_t id = 0;   // equals the record's index
    bool isFoamLevel = false;
    bool isEggLevel = false;
    RockType rockType = RockType::None;  // not None: smashed out of a rock first (a relic)
    bool isSpecialLevel = false;
    bool bigItem = false;             // stands on the big turntable
    bool decorItem = false;           // a decoration piece for the rooms
    std::int32_t skinGiftBoxID = 0;   // not 0: winning grants this gun skin through a gift box
    std::int32_t sellValue = 0;       // coins: base auction price and item popup price
    std::int32_t sell1Value = 0;      // second auction offer
    std::int32_t sell2Value = 0;      // third auction offer
    float cleanPercent = 0.0f;        // share of the surface to clean to win, 0 to 1
    Engine::PrefabRef itemObj;        // on a cabinet shelf
    Engine::PrefabRef itemWash;       // on the turntable for washing
    Engine::PrefabRef itemUI;         // preview in popups and on the home screen
    Engine::PrefabRef itemAuctionUI;  // preview in the auction room
    // One material per sub-mesh for each look.
    std::vector<MaterialRef> listDirtyMat;
    std::vector<MaterialRef> listDoneMat;
    std::vector<MaterialRef> listBubbleMat;
    std::vector<MaterialRef> listDefaultMat;
    std::vector<MaterialRef> listCleanMat;
};
