/*
 * Deals the collected items out over the cabinets' slots with one running index, so the order of
 * the collected list decides where an item stands. SetupCabinet does the layout and records the
 * items, slot counts and cabinets in use that it worked from; RefreshIfChanged compares those
 * records with the player data and lays out again only on a difference. The newest item may come
 * with an interface element in the static itemCollected, which a layout uses up: it flies to the
 * item's slot, or shrinks away when there is none.
 */
#include "game/home/CollectionManager.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Tween/Tween.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/home/CabinetCollection.h"
#include "game/home/ScrollShelves.h"
#include "game/home/ToastMgr.h"

void CollectionManager::Start() {
    SetupCabinet();
}

int CollectionManager::SlotCount(int cabinetIndex) {
    const auto& counts = GameConfig::ListCabinetItemCount;
    if (cabinetIndex < 0 || static_cast<std::size_t>(cabinetIndex) >= counts.size()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(cabinetIndex);
    int bought = 0;
    if (const GameData* data = GameData::TryInstance()) {
        const auto& stored = data->ListCabinetItemCount();
        if (index < stored.size()) {
            // Only what the stored count has above the default is bought, and never less than 0.
            // With a default of 9 and a stored 12, 3 slots are added to the configured count.
            bought = std::max(0, stored[index] - GameConfig::DefaultCabinetItemCount);
        }
    }
    // The cap holds back bought slots, not configured ones: 18 configured and 6 bought give 21,
    // while 24 configured stay 24 whatever was bought.
    return std::min(counts[index] + bought, std::max(counts[index], kMaxCabinetSlots));
}

bool CollectionManager::CanBuySlots(int cabinetIndex) {
    const GameData* data = GameData::TryInstance();
    // A whole row has to fit under the cap: with three slots to a row, 18 slots pass (21) and 19
    // do not (22).
    return data && cabinetIndex >= 0 && cabinetIndex < data->CabinetCollectionCount() &&
           SlotCount(cabinetIndex) > 0 &&
           SlotCount(cabinetIndex) + GameConfig::CabinetSlotCountInRow <= kMaxCabinetSlots;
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
    std::vector<int> slots;
    for (std::size_t j = 0; j < listCabinet.size(); ++j) {
        slots.push_back(SlotCount(static_cast<int>(j)));
    }
    // The four-iterator std::equal also compares lengths, so an added item counts as a change.
    if (laidOutCabinets_ != data->CabinetCollectionCount() || slots != laidOutSlots_ ||
        !std::equal(collected.begin(), collected.end(), laidOutItems_.begin(),
                    laidOutItems_.end())) {
        SetupCabinet();
    }
}

void CollectionManager::LeaveWithoutSlot(Engine::GameObject* element) {
    // The tween ends kLeaveSeconds later, when the element may already be gone; the Ref then gives
    // null and nothing is destroyed twice.
    const Engine::Ref<Engine::GameObject> leaving(element);
    Engine::Tween::Scale(element->transform(), 0.0f, kLeaveSeconds)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([leaving]() {
            if (Engine::GameObject* gone = leaving.Get()) {
                Engine::Destroy(gone);
            }
        });
    if (ToastMgr* toasts = ToastMgr::TryInstance()) {
        toasts->Show(kCabinetsFullText);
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
    laidOutSlots_.clear();
    // k is not reset between cabinets: with 9 slots each and 11 items, cabinet 0 takes items 0 to
    // 8 and cabinet 1 items 9 and 10.
    std::size_t k = 0;
    // Only the cabinets in use that have a configured slot count are filled.
    const int cabinets = data->CabinetCollectionCount();
    for (int j = 0; j < static_cast<int>(listCabinet.size()); ++j) {
        CabinetCollection* cabinet = listCabinet[static_cast<std::size_t>(j)].Get();
        if (!cabinet) {
            continue;
        }
        const int slots = SlotCount(j);
        laidOutSlots_.push_back(slots);
        const bool inUse = j < cabinets;
        // Bought rows show at once: the cabinet takes a place for every slot first.
        cabinet->SetSlotCount(slots);
        if (Engine::GameObject* cover = cabinet->lockedCover.Get()) {
            cover->SetActive(!inUse);
        }
        if (Engine::GameObject* button = cabinet->moreSlotButton.Get()) {
            button->SetActive(CanBuySlots(j));
        }
        for (int s = 0; s < slots; ++s) {
            // Slots without an item are emptied too, since an earlier layout may have left an
            // object there.
            if (!inUse || k >= count) {
                cabinet->DestroyPreviousItem(s);
                continue;
            }
            if (k + 1 == count && itemCollected) {
                ShowCabinet(j);
                cabinet->SetDataNewItem(collected[k], s, itemCollected.Get());
                // Cleared once handed over, so the next layout places the item directly instead of
                // flying it again.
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
        if (Engine::GameObject* element = itemCollected.Get()) {
            // The newest item has no slot: its element shrinks away rather than stay over the
            // shelves, and the player learns why (a bought row shows it).
            itemCollected = nullptr;
            LeaveWithoutSlot(element);
        }
    }
}
