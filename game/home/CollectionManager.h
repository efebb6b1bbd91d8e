#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class CabinetCollection;

// Lays the player's collected items out on the cabinets' shelves: cabinet 0's slots first, then
// cabinet 1's, in the order the items were won (GameConfig::ListCabinetItemCount slots each, plus
// the rows bought for the cabinet).
// The shelves keep no state of their own; every SetupCabinet rebuilds them from the player data.
// Main thread only.
class CollectionManager : public Halvek::SingletonComponent<CollectionManager> {
public:
    // The cabinets in order; the index is the cabinet's number. Set in the scene.
    std::vector<Engine::Ref<CabinetCollection>> listCabinet;
    // The strip of cabinets, moved into the room shown (DecorController::shelvesAnchor).
    Engine::Ref<Engine::Transform> shelvesRoot;

    // Seconds the newest item's element takes to shrink away when it has no slot.
    static constexpr float kLeaveSeconds = 0.5f;
    // The toast shown then.
    static constexpr const char* kCabinetsFullText = "toast.cabinets_full";

    // The interface element showing the newest won item (a RectTransform on a screen-space
    // canvas), handed over by the result flow: the next layout flies it into the item's slot and
    // destroys it. When the newest item has no slot, the element shrinks away (kLeaveSeconds)
    // with a toast; the item shows once the player buys a row.
    static inline Engine::Ref<Engine::GameObject> itemCollected;

    // Rebuilds every shelf from ListItemCollectedID and CabinetCollectionCount.
    void SetupCabinet();
    // SetupCabinet when the collected list or the cabinets in use changed since the last
    // layout (a room view is about to show the shelves).
    void RefreshIfChanged();
    // Brings cabinet `index` in front at once (the strip's tab).
    static void ShowCabinet(int index);
    // A cabinet never grows past this many slots (seven rows of three).
    static constexpr int kMaxCabinetSlots = 21;
    // The slots laid out for cabinet `index`: its configured count plus the slots bought for it
    // (its stored count above GameConfig::DefaultCabinetItemCount), at most kMaxCabinetSlots;
    // 0 past the configured cabinets.
    static int SlotCount(int cabinetIndex);
    // Cabinet `index` is in use and has room for another bought row.
    static bool CanBuySlots(int cabinetIndex);

protected:
    void Start() override;

private:
    static void LeaveWithoutSlot(Engine::GameObject* element);

    std::vector<int> laidOutItems_;
    std::vector<int> laidOutSlots_;
    int laidOutCabinets_ = -1;
};
