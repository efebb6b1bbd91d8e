#pragma once

#include <memory>
#include <vector>

#include "game/GameData/Scripts/DataField.h"
#include "game/GameData/Scripts/eData.h"
#include "game/config/SkinResourcesData.h"

namespace Halvek::SaveData {

// What a loaded record may hold: a save file edited, damaged or written by another build must
// not leave the game without a level to start, overflow a level step or list things that do
// not exist.
struct SaveDataDomain {
    // CurrentLevel and LevelUnlocked lie in [0, lastLevel]: one past the last catalogue level
    // is where the index rests once every level is done.
    std::int32_t lastLevel = GameConfig::TotalLevel + 1;
    // Collected items are level indices of the catalogue: [0, TotalLevel].
    std::int32_t lastItem = GameConfig::TotalLevel;
    // The skin catalogues; a list is left alone when its catalogue is missing.
    std::shared_ptr<const SkinResourcesData> guns, knives, hammers;

    // The live GameConfig's catalogues, when there is one.
    static SaveDataDomain FromGameConfig();

    // Clamps levels and volumes into range and drops ids outside their catalogue, keeping the
    // rest; logs each fix as a warning and returns the keys it changed, in key order.
    std::vector<eData> Apply(DataField& data) const;
};

}  // namespace Halvek::SaveData
