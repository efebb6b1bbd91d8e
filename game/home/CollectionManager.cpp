#include "game/home/CollectionManager.h"

#include <algorithm>
#include <cstddef>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/home/CabinetCollection.h"
#include "game/home/ScrollShelves.h"

void CollectionManager::Start() {
    SetupCabinet();
}

int CollectionManager::SlotCount(int cabinetIndex) {
    const auto& counts = GameConfig::ListCabinetItemCount;
    if (cabinetIndex < 0 || static_cast<std::size_t>(cabinetIndex) >= counts.size()) {
        return 0;
    }
    return counts[static_cast<std::size_t>(cabinetIndex)];
}

void CollectionManager::ShowCabinet(int index) {
    ScrollShelves* strip = ScrollShelves::TryInstance();
    if (!strip || index < 0 || index > strip->LastTab()) {
        return;
    }
    // The new item's cabinet in front at once, so its flight ends where the slot is seen.
    strip->currentTab = index;
    Engine::Transform* t = strip->transform();
    glm::vec3 p = t->localPosition();
    p.x = strip->posTab[static_cast<std::size_t>(index)];
    t->SetLocalPosition(p);
}

void CollectionManager::RefreshIfChanged() {
    const GameData* data = GameData::TryInstance();
    if (!data) {
        return;
    }
    const auto& collected = data->ListItemCollectedID();
    if (laidOutCabinets_ != data->CabinetCollectionCount() ||
        !std::equal(collected.begin(), collected.end(), laidOutItems_.begin(),
                    laidOutItems_.end())) {
        SetupCabinet();
    }
}

void CollectionManager::SetupCabinet() {
    if (!GameData::IsInstanceValid() && !GameData::Instance()) {
        return;
    }
    const GameData* data = GameData::Instance();
    const auto& collected = data->ListItemCollectedID();
    const std::size_t count = collected.size();
    laidOutItems_.assign(collected.begin(), collected.end());
    laidOutCabinets_ = data->CabinetCollectionCount();
    std::size_t k = 0;
    // Only the cabinets in use that have a configured slot count are filled.
    const int cabinets = data->CabinetCollectionCount();
    for (int j = 0; j < static_cast<int>(listCabinet.size()); ++j) {
        CabinetCollection* cabinet = listCabinet[static_cast<std::size_t>(j)].Get();
        if (!cabinet) {
            continue;
        }
        const int slots = SlotCount(j);
        const bool inUse = j < cabinets;
        if (Engine::GameObject* cover = cabinet->lockedCover.Get()) {
            cover->SetActive(!inUse);
        }
        for (int s = 0; s < slots; ++s) {
            if (!inUse || k >= count) {
                cabinet->DestroyPreviousItem(s);
                continue;
            }
            if (k + 1 == count && itemCollected) {
                ShowCabinet(j);
                cabinet->SetDataNewItem(collected[k], s, itemCollected.Get());
                itemCollected = nullptr;
            } else {
                cabinet->SetDataItem(collected[k], s);
            }
            ++k;
        }
    }
    if (k < count) {
        Engine::Log::Info("CollectionManager: {} collected items have no slot in the {} cabinets",
                          count - k, cabinets);
    }
}
