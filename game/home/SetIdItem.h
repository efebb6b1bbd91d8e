#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Prefab.h"

struct ItemCollectionData;

// Numbers the item templates when its scene object starts, so that every template's id is the
// index of its catalogue record: for record k, the SetItemColor preset of its itemWash and of its
// itemObj template, and the shelf item of the itemObj's first child. Templates without them are
// skipped.
class SetIdItem : public Engine::Component {
public:
    // Numbers the templates of `catalogue` (the scene object runs it over GameConfig's).
    static void NumberTemplates(const ItemCollectionData& catalogue);

    // How the shelf-item component on the first child of an itemObj template is numbered; set
    // by the cabinets' code (it knows that component). Null: shelf items are not numbered here.
    using ShelfItemNumbering = void (*)(const Engine::Prefab& itemObj, int id);
    static void SetShelfItemNumbering(ShelfItemNumbering numbering);

protected:
    void Start() override;
};
