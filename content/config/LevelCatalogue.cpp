/*
 * Joins the item plan with a table of prices and clean thresholds into one catalogue of level
 * records. The plan decides the order of the levels; the table is only looked up by key. Build
 * checks that the two agree and throws if they do not. LevelCatalogue hands out a read-only
 * pointer to the same object that SetLevelLooks later fills with materials, so holders of that
 * pointer see the lists appear.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/config/Catalogues.h"
#include "content/items/ItemLooks.h"
#include "content/items/ItemModels.h"
#include "content/items/ItemTemplates.h"

namespace Content {
namespace {

// The numbers of one level, keyed by the item it shows. Prices and clean thresholds rise
// gently; rocks (relics) and special items are worth about twice their neighbours.
struct LevelNumbers {
    std::string_view key;
    // In each row the second and third prices are roughly 1.3 and 1.7 times the first, as in 300,
    // 390, 510.
    std::int32_t sellValue, sell1Value, sell2Value;
    // A fraction of 1, so 0.85 and not 85.
    float cleanPercent;
    RockType rockType = RockType::None;
    // 0 means no gift, so a skin with id 0 cannot be given this way. A gift row without a rock
    // still has to spell out RockType::None to reach this field.
    std::int32_t skinGiftBoxID = 0;  // a gun skin id
};

// A new level needs a row here and an entry in ItemPlan(). The order of rows does not affect the
// levels, and a row whose key is not in the plan is ignored.
constexpr LevelNumbers kLevels[] = {
    {"flower_vase", 100, 130, 170, 0.80f},
    {"rubber_duck", 110, 140, 190, 0.80f},
    {"teapot", 120, 160, 210, 0.81f},
    {"piggy_bank", 130, 170, 220, 0.81f},
    {"trophy", 150, 200, 260, 0.82f},
    {"golden_idol", 300, 390, 510, 0.82f, RockType::Vertical},
    {"desk_lamp", 160, 210, 270, 0.82f},
    {"toy_robot", 170, 220, 290, 0.83f},
    {"present_box", 180, 230, 310, 0.83f, RockType::None, 2},
    {"bicycle", 240, 310, 410, 0.83f},
    {"potted_plant", 200, 260, 340, 0.84f},
    {"ancient_amulet", 360, 470, 610, 0.84f, RockType::Square},
    {"mantel_clock", 210, 270, 360, 0.84f},
    {"globe", 220, 290, 370, 0.85f},
    {"royal_crown", 450, 590, 770, 0.85f},
    {"snow_globe", 230, 300, 390, 0.85f},
    {"gramophone", 250, 330, 430, 0.86f},
    {"gem_statue", 420, 550, 710, 0.86f, RockType::Vertical},
    {"jewellery_box", 260, 340, 440, 0.86f},
    {"classic_car", 340, 440, 580, 0.87f},
    {"floor_lamp", 280, 360, 480, 0.87f},
    {"vintage_camera", 290, 380, 490, 0.87f},
    {"cuckoo_clock", 300, 390, 510, 0.88f},
    {"jade_cat", 480, 620, 820, 0.88f, RockType::Horizontal},
    {"ship_bottle", 310, 400, 530, 0.88f},
    {"jack_in_box", 320, 420, 540, 0.88f, RockType::None, 3},
    {"magic_lamp", 560, 730, 950, 0.89f},
    {"armchair", 400, 520, 680, 0.89f},
    {"music_box", 340, 440, 580, 0.89f},
    {"ancient_chalice", 540, 700, 920, 0.90f, RockType::Vertical},
    {"perfume_bottle", 350, 460, 600, 0.90f},
    {"painting", 360, 470, 610, 0.90f},
    {"chess_king", 370, 480, 630, 0.90f},
    {"lantern", 380, 490, 650, 0.91f},
    {"candelabra", 390, 510, 660, 0.91f},
    {"ruby_scarab", 600, 780, 1020, 0.91f, RockType::Horizontal},
    {"rocking_horse", 410, 530, 700, 0.92f},
    {"treasure_chest", 420, 550, 710, 0.92f, RockType::None, 4},
    {"sofa", 500, 650, 850, 0.92f},
    {"carousel", 460, 600, 780, 0.93f},
};

// If a key appears twice, the first row wins. The returned reference points into the constant
// table and stays valid.
const LevelNumbers& NumbersFor(std::string_view key) {
    for (const LevelNumbers& numbers : kLevels) {
        if (numbers.key == key) {
            return numbers;
        }
    }
    throw std::logic_error("LevelCatalogue: no numbers for the item '" + std::string(key) + "'");
}

std::shared_ptr<ItemCollectionData> Build() {
    auto catalogue = std::make_shared<ItemCollectionData>();
    for (const ItemPlanEntry& item : ItemPlan()) {
        const LevelNumbers& numbers = NumbersFor(item.key);
        // Checked both ways: "golden_idol" has a rock here, so the plan must mark it as a relic,
        // and a relic with RockType::None throws as well.
        if (item.relic != (numbers.rockType != RockType::None)) {
            throw std::logic_error("LevelCatalogue: '" + item.key +
                                   "' needs a rock exactly when it is a relic");
        }
        if (item.gift != (numbers.skinGiftBoxID != 0)) {
            throw std::logic_error("LevelCatalogue: '" + item.key +
                                   "' needs a gift skin exactly when it is a gift");
        }
        // The reference is good only until the next emplace_back, which may move the records, so
        // it must not be kept beyond this pass.
        ItemCollectionInfo& record = catalogue->listItemCollection.emplace_back();
        // The name players see is the string tables' text of this key, in their language.
        record.nameItem = "item." + item.key;
        record.isFoamLevel = item.foamSuggested;
        record.rockType = numbers.rockType;
        record.isSpecialLevel = item.special;
        record.bigItem = item.big;
        record.decorItem = item.decor;
        record.skinGiftBoxID = numbers.skinGiftBoxID;
        record.sellValue = numbers.sellValue;
        record.sell1Value = numbers.sell1Value;
        record.sell2Value = numbers.sell2Value;
        record.cleanPercent = numbers.cleanPercent;
        // The new record is already in the list, so its level index is size - 1: 0 for the first
        // item.
        const ItemTemplateSet& templates =
            GetItemTemplates(static_cast<int>(catalogue->listItemCollection.size()) - 1);
        record.itemObj = templates.obj;
        record.itemWash = templates.wash;
        record.itemUI = templates.ui;
        record.itemAuctionUI = templates.auction;
    }
    catalogue->OnValidate();
    return catalogue;
}

// The one catalogue; the material lists are filled in later, item by item.
const std::shared_ptr<ItemCollectionData>& Catalogue() {
    // Built by the first caller. If Build throws, the static stays unset and the next call tries
    // again. Nothing that Build runs may call LevelCatalogue() or SetLevelLooks(), because
    // re-entering this initialisation is undefined behaviour.
    static const std::shared_ptr<ItemCollectionData> catalogue = Build();
    return catalogue;
}

}  // namespace

std::shared_ptr<const ItemCollectionData> LevelCatalogue() {
    return Catalogue();
}

void SetLevelLooks(int levelIndex, const ItemLookSet& looks) {
    auto& records = Catalogue()->listItemCollection;
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= records.size()) {
        throw std::out_of_range("LevelCatalogue: no level record " + std::to_string(levelIndex));
    }
    ItemCollectionInfo& record = records[static_cast<std::size_t>(levelIndex)];
    // Assignment replaces the lists, so a second call for the same level does not add duplicates.
    record.listDirtyMat = looks.dirty;
    record.listDoneMat = looks.done;
    record.listBubbleMat = looks.bubble;
    record.listDefaultMat = looks.plain;
    record.listCleanMat = looks.clean;
}

}  // namespace Content
