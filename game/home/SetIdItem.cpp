/*
 * Walks the catalogue once at scene start and writes each record's index into the presets of its
 * two templates, and into the shelf item when a numbering function is installed.
 */
#include "game/home/SetIdItem.h"

#include "game/config/GameConfig.h"
#include "game/home/SetItemColor.h"

namespace {

SetIdItem::ShelfItemNumbering shelfItemNumbering = nullptr;

}  // namespace

void SetIdItem::Start() {
    GameConfig* config = GameConfig::Instance();
    if (config && config->itemCollectionData) {
        NumberTemplates(*config->itemCollectionData);
    }
}

void SetIdItem::NumberTemplates(const ItemCollectionData& catalogue) {
    const auto& records = catalogue.listItemCollection;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const int id = static_cast<int>(k);
        const ItemCollectionInfo& record = records[k];
        // This changes the shared preset, not existing objects: a component that already copied it
        // keeps its old id. A template used by two records ends up with the later index.
        if (SetItemColorPreset* wash = SetItemColor::PresetOf(record.itemWash.get())) {
            wash->id = id;
        }
        if (SetItemColorPreset* shelf = SetItemColor::PresetOf(record.itemObj.get())) {
            shelf->id = id;
        }
        if (record.itemObj && shelfItemNumbering) {
            shelfItemNumbering(*record.itemObj, id);
        }
    }
}

void SetIdItem::SetShelfItemNumbering(ShelfItemNumbering numbering) {
    shelfItemNumbering = numbering;
}
