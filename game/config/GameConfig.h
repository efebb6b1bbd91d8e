#pragma once

#include <memory>
#include <vector>

#include "game/config/ItemCollectionData.h"
#include "game/config/ItemResourceData.h"
#include "game/config/LanguageResources.h"
#include "game/config/SkinResourcesData.h"
#include "game/core/SingletonComponent.h"

// The game's constants and the catalogues. The catalogue references are wired by the scene
// builder before Awake.
class GameConfig : public Halvek::SingletonComponent<GameConfig> {
public:
    // Index of the last level record: level indices run 0 to TotalLevel.
    static constexpr int TotalLevel = 39;
    static constexpr int MaxCountSkinProgressVictory = 3;
    static inline const std::vector<int> listTypeSkinDaily{3};
    // Spins that fill the lucky wheel's progress reward.
    static constexpr int MaxCountSpinProgressReward = 6;
    // Slots of a newly owned cabinet.
    static constexpr int DefaultCabinetItemCount = 12;
    // Slots one more bought row adds to a cabinet.
    static constexpr int CabinetSlotCountInRow = 3;
    // Shelf slots laid out for cabinet 0 and cabinet 1.
    static inline const std::vector<int> ListCabinetItemCount{10, 12};
    static constexpr int GalleryThemeCount = 3;

    std::shared_ptr<const ItemResourceData> itemResourceData;
    std::shared_ptr<const LanguageResources> languageResources;
    std::shared_ptr<const ItemCollectionData> itemCollectionData;
    std::shared_ptr<const GunResourceData> gunResourceData;
    // The knife and hammer skins' pictures, beside the gun catalogue.
    std::shared_ptr<const SkinResourcesData> knifeResourceData;
    std::shared_ptr<const SkinResourcesData> hammerResourceData;

    // The record of level `index`; throws std::out_of_range outside the catalogue.
    const ItemCollectionInfo& GetLevel(int index) const;
};
