/*
 * Chooses a material list from the item's catalogue record, or a single egg material, and puts it
 * on the object's renderer. The look setters go through ApplyList, which splits eggs from other
 * items, and Record, which checks the id. A static table ties templates to presets, and an
 * installed function answers whether the level is won. When a renderer, record or list is missing,
 * the current look stays.
 */
#include "game/home/SetItemColor.h"

#include <map>
#include <utility>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Render/MeshRenderer.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"

namespace {

// The weak reference lets the table notice that a template is gone without keeping it alive; the
// preset itself is held here.
struct PresetEntry {
    std::weak_ptr<const Engine::Prefab> prefab;
    std::shared_ptr<SetItemColorPreset> preset;
};

std::map<const Engine::Prefab*, PresetEntry>& Presets() {
    static std::map<const Engine::Prefab*, PresetEntry> presets;
    return presets;
}

SetItemColor::VictoryQuery victoryQuery = nullptr;

}  // namespace

void SetItemColor::Start() {
    if (setStartColor) {
        SetColor();
    }
    // Runs after SetColor, so the sparkles start hidden even when the finished look was just
    // applied; SetDoneColor turns them on.
    if (Engine::GameObject* sparkles = sparkleVFX.Get()) {
        sparkles->SetActive(false);
    }
}

void SetItemColor::SetColor() {
    const ItemCollectionInfo* record = Record();
    // Eggs stop here too, although their materials do not come from the record.
    if (!record) {
        return;
    }
    GameData* data = GameData::Instance();
    // With CurrentLevel() at 3, items 0 to 2 are won and item 3 is not. Without game data nothing
    // counts as won.
    const bool won = data && id < data->CurrentLevel();
    if (won) {
        ApplyList(&ItemCollectionInfo::listDoneMat, eggDoneMat, "done");
    } else if (record->isFoamLevel) {
        ApplyList(&ItemCollectionInfo::listDirtyMat, eggDirtyMat, "dirty");
    } else {
        ApplyList(&ItemCollectionInfo::listDefaultMat, eggDefaultMat, "default");
    }
    // Replaces the look set just above, whichever it was. It calls ApplyMaterials directly, so the
    // catalogue list is used even when isEgg is set.
    if (isGold) {
        if (LevelIsVictory()) {
            ApplyMaterials(record->listCleanMat, "clean");
        } else {
            ApplyMaterials(record->listDefaultMat, "default");
        }
    }
}

void SetItemColor::SetBubbleColor() {
    ApplyList(&ItemCollectionInfo::listBubbleMat, eggBubbleMat, "bubble");
}

void SetItemColor::SetDoneColor() {
    ApplyList(&ItemCollectionInfo::listDoneMat, eggDoneMat, "done");
    if (Engine::GameObject* sparkles = sparkleVFX.Get()) {
        sparkles->SetActive(true);
    }
}

void SetItemColor::ApplyPreset(const SetItemColorPreset& preset) {
    setStartColor = preset.setStartColor;
    isEgg = preset.isEgg;
    isGold = preset.isGold;
    eggDirtyMat = preset.eggDirtyMat;
    eggBubbleMat = preset.eggBubbleMat;
    eggDoneMat = preset.eggDoneMat;
    eggDefaultMat = preset.eggDefaultMat;
    id = preset.id;
}

// `list` is a pointer to a member of the record, so one function serves every look. The egg branch
// returns before the record is looked up and needs no valid id.
void SetItemColor::ApplyList(std::vector<MaterialRef> ItemCollectionInfo::*list,
                             const MaterialRef& egg, const char* lookName) {
    if (isEgg) {
        auto* renderer = gameObject()->GetComponent<Engine::MeshRenderer>();
        if (!renderer) {
            Engine::Log::Error("SetItemColor on '{}': no MeshRenderer to show the {} look",
                               gameObject()->name(), lookName);
            return;
        }
        renderer->SetMaterial(egg);
        return;
    }
    if (const ItemCollectionInfo* record = Record()) {
        ApplyMaterials(record->*list, lookName);
    }
}

// Takes the list by value so that it can be moved into the renderer while the catalogue keeps its
// own.
void SetItemColor::ApplyMaterials(std::vector<MaterialRef> materials, const char* lookName) {
    auto* renderer = gameObject()->GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        Engine::Log::Error("SetItemColor on '{}': no MeshRenderer to show the {} look",
                           gameObject()->name(), lookName);
        return;
    }
    if (materials.empty()) {
        Engine::Log::Error("SetItemColor on '{}': item {} has no {} materials",
                           gameObject()->name(), id, lookName);
        return;
    }
    renderer->SetMaterials(std::move(materials));
}

const ItemCollectionInfo* SetItemColor::Record() const {
    GameConfig* config = GameConfig::Instance();
    if (!config || !config->itemCollectionData) {
        return nullptr;
    }
    const auto& levels = config->itemCollectionData->listItemCollection;
    // With 10 records, ids 0 to 9 pass. The sign is tested first because a negative id would turn
    // into a huge index in the cast.
    if (id < 0 || static_cast<std::size_t>(id) >= levels.size()) {
        Engine::Log::Error("SetItemColor on '{}': no catalogue record {}", gameObject()->name(),
                           id);
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(id)];
}

void SetItemColor::AttachPreset(const Engine::PrefabRef& prefab,
                                std::shared_ptr<SetItemColorPreset> preset) {
    if (!prefab) {
        return;
    }
    // Attaching again to the same prefab replaces its earlier preset.
    Presets()[prefab.get()] = PresetEntry{prefab, std::move(preset)};
}

// The pointer stays owned by the table, and writing through it changes what later copies receive.
// A null prefab finds nothing, since AttachPreset stores none.
SetItemColorPreset* SetItemColor::PresetOf(const Engine::Prefab* prefab) {
    auto& presets = Presets();
    const auto found = presets.find(prefab);
    if (found == presets.end()) {
        return nullptr;
    }
    if (found->second.prefab.expired()) {
        // The template is gone; another prefab may now live at its address.
        presets.erase(found);
        return nullptr;
    }
    return found->second.preset.get();
}

void SetItemColor::SetVictoryQuery(VictoryQuery query) {
    victoryQuery = query;
}

bool SetItemColor::LevelIsVictory() {
    return victoryQuery && victoryQuery();
}
