/*
 * Builds the shared scenery for the home tests: a level catalogue, cabinets under a collection
 * manager, and a screen registry whose screens record their openings. Shelves puts the catalogue
 * into the game config and wires the cabinets to the manager, and its Layout reads back which item
 * stands in which slot, in the form that Filled produces for comparison. Registry turns a list of
 * names into recorders and takes real screens made with ScreenTemplate beside them. Both work
 * inside a build scope, so objects are fully wired before they wake, and both need a test world
 * that outlives them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Cloud/CloudApp.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/Primitives.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CollectionManager.h"

namespace HomeTest {

// A catalogue of `count` levels whose shelf templates are unit boxes named "item <id>"; record
// i sells for 100 + 10 i.
inline std::shared_ptr<ItemCollectionData> Catalogue(int count = GameConfig::TotalLevel + 1) {
    auto levels = std::make_shared<ItemCollectionData>();
    levels->listItemCollection.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ItemCollectionInfo& record = levels->listItemCollection[static_cast<std::size_t>(i)];
        record.nameItem = "Item " + std::to_string(i);
        record.sellValue = 100 + 10 * i;
        auto prefab = std::make_shared<Engine::Prefab>();
        // Shelves::Layout reads the id back from this name, so the prefix has to stay five
        // characters long.
        prefab->name = "item " + std::to_string(i);
        prefab->build = [](Engine::GameObject& root) {
            root.AddComponent<Engine::MeshFilter>()->SetMesh(
                Engine::Primitives::Box(glm::vec3(1.0f, 2.0f, 1.0f)));
        };
        // Shelf and UI share one template, so both show the same name and box.
        record.itemObj = prefab;
        record.itemUI = prefab;
    }
    // Called once the records are filled in, so it sees the complete list.
    levels->OnValidate();
    return levels;
}

// The player data, the catalogue and two cabinets (10 and 12 slot anchors) under a collection
// manager, built in one scope so the manager's first layout sees them.
struct Shelves {
    explicit Shelves(Engine::Testing::TestWorld& test) {
        Engine::World::BuildScope scope(test.world());
        config = Engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        config->itemCollectionData = Catalogue();
        data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
        // The index is also the cabinet id, which decides the number of slots and lets Layout find
        // a cabinet by its id.
        for (int id = 0; id < 2; ++id) {
            auto* cabinet = Engine::GameObject::Create("Cabinet" + std::to_string(id))
                                ->AddComponent<CabinetCollection>();
            cabinet->cabinetId = id;
            cabinet->slotSize = {0.8f, 1.0f, 0.8f};
            for (int s = 0; s < CollectionManager::SlotCount(id); ++s) {
                Engine::Transform* slot =
                    Engine::GameObject::Create("Slot" + std::to_string(s), cabinet->transform())
                        ->transform();
                // Three slots a row, with rows going up: slot 7 is at x = 7 % 3 = 1 and y = 7 / 3
                // = 2.
                slot->SetLocalPosition({static_cast<float>(s % 3), static_cast<float>(s / 3), 0});
                cabinet->listItemPos.emplace_back(slot);
            }
            cabinet->lockedCover = Engine::GameObject::Create("Cover", cabinet->transform());
            cabinet->moreSlotButton = Engine::GameObject::Create("More", cabinet->transform());
            // Bought rows: anchors added (or taken away) at the end, three a row.
            cabinet->layoutSlots = [](CabinetCollection& c, int slots) {
                while (static_cast<int>(c.listItemPos.size()) > slots) {
                    // Destroyed before the entry is removed, since the entry is what leads to the
                    // object.
                    Engine::Destroy(c.listItemPos.back()->gameObject());
                    c.listItemPos.pop_back();
                }
                for (int s = static_cast<int>(c.listItemPos.size()); s < slots; ++s) {
                    Engine::Transform* slot =
                        Engine::GameObject::Create("Slot" + std::to_string(s), c.transform())
                            ->transform();
                    slot->SetLocalPosition(
                        {static_cast<float>(s % 3), static_cast<float>(s / 3), 0});
                    c.listItemPos.emplace_back(slot);
                }
            };
            cabinets.push_back(cabinet);
        }
        manager =
            Engine::GameObject::Create("CollectionManager")->AddComponent<CollectionManager>();
        for (CabinetCollection* cabinet : cabinets) {
            // Still inside the build scope, so the list is complete before the manager wakes.
            manager->listCabinet.emplace_back(cabinet);
        }
    }
    // The static reference would otherwise carry an item of this world into the next test.
    ~Shelves() { CollectionManager::itemCollected = nullptr; }

    // The item id in each slot of a cabinet, -1 for an empty slot.
    std::vector<int> Layout(int cabinet) const {
        std::vector<int> ids;
        const CabinetCollection* c = cabinets[static_cast<std::size_t>(cabinet)];
        for (int s = 0; s < static_cast<int>(c->listItemPos.size()); ++s) {
            const Engine::GameObject* item = c->ItemAt(s);
            // Skips the five characters of "item ", so "item 12" gives 12. stoi stops at the first
            // non-digit after the number and throws if there is none, so an item with another kind
            // of name fails the test loudly.
            ids.push_back(item ? std::stoi(item->name().substr(5)) : -1);
        }
        return ids;
    }

    GameConfig* config = nullptr;
    GameData* data = nullptr;
    std::vector<CabinetCollection*> cabinets;
    CollectionManager* manager = nullptr;
};

// Ids 0 .. n-1 followed by -1 up to `slots` entries.
inline std::vector<int> Filled(std::vector<int> ids, int slots) {
    // The given ids are kept as they are and the rest is filled up: {4, 2} with 4 slots gives {4,
    // 2, -1, -1}. A list longer than the slots is cut at the end.
    ids.resize(static_cast<std::size_t>(slots), -1);
    return ids;
}

}  // namespace HomeTest

#include <any>
#include <functional>

#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasManager.h"

namespace HomeTest {

// A screen that records the arguments of every opening.
class RecordingScreen : public Halvek::UIManager::BaseUI {
public:
    // Holds copies, because Init gets only a reference to the arguments.
    std::vector<Halvek::UIManager::UIArgs> opened;
    void Init(const Halvek::UIManager::UIArgs& args) override { opened.push_back(args); }
};

// A registry on its own canvas whose screens are recording screens for `recorded`, plus any
// real templates in `templates` (name, layer, template).
struct Registry {
    struct Template {
        eUIName name;
        eUIType type;
        Engine::PrefabRef prefab;
    };
    // Recorded screens are entered first and on the popup layer, while a template brings its own
    // layer. A name given in both lists would get two entries.
    Registry(Engine::Testing::TestWorld& test, std::vector<eUIName> recorded,
             std::vector<Template> templates = {}) {
        auto assets = std::make_shared<Halvek::UIManager::CanvasPrefAssets>();
        for (eUIName name : recorded) {
            auto prefab = std::make_shared<Engine::Prefab>();
            prefab->name = ToString(name);
            prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
            prefab->build = [](Engine::GameObject& root) { root.AddComponent<RecordingScreen>(); };
            assets->uiAsset.push_back({ToString(name), name, eUIType::Popup, prefab});
        }
        for (const Template& t : templates) {
            assets->uiAsset.push_back({ToString(t.name), t.name, t.type, t.prefab});
        }
        // Open until the constructor ends, so the manager has its assets before it wakes.
        Engine::World::BuildScope scope(test.world());
        Engine::GameObject* canvas =
            Engine::GameObject::Create<Engine::UI::RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        manager = canvas->AddComponent<Halvek::UIManager::CanvasManager>();
        manager->Serializers = assets;
    }

    // Every opening of a recorded screen.
    std::vector<Halvek::UIManager::UIArgs> Opened(eUIName name) {
        std::vector<Halvek::UIManager::UIArgs> all;
        for (const auto& instance : manager->ListUI[name]) {
            // Real templates have no recorder, so their openings are left out and their result is
            // empty.
            if (auto* screen = dynamic_cast<RecordingScreen*>(instance.Get())) {
                all.insert(all.end(), screen->opened.begin(), screen->opened.end());
            }
        }
        return all;
    }

    Halvek::UIManager::CanvasManager* manager = nullptr;
};

// A template whose root is a RectTransform built by `build`.
inline Engine::PrefabRef ScreenTemplate(const char* name,
                                        std::function<void(Engine::GameObject&)> build) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
    // The builder is kept in the template and runs when a screen is made, after this function has
    // returned, so whatever it captures has to live that long.
    prefab->build = std::move(build);
    return prefab;
}

}  // namespace HomeTest
