#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

// One cabinet's shelves: a slot anchor per shelf place, in slot order. A slot holds at most one
// item object (its anchor's first child). Main thread only.
class CabinetCollection : public Engine::Component {
public:
    // Seconds the newly won item's interface copy takes to fly into its slot.
    static constexpr float kFlySeconds = 1.0f;
    // The newly won item's interface copy ends at this scale.
    static constexpr float kFlyEndScale = 0.3f;

    std::vector<Engine::Ref<Engine::Transform>> listItemPos;  // slot anchors; set in the scene
    int cabinetId = 0;
    // The room an item may take in a slot (slot anchor units: width, height, depth); items are
    // scaled down or up to fit it, standing on the anchor. Zero: items keep their own size.
    glm::vec3 slotSize{0.0f};
    // Shown while the cabinet is not in use (its number is CabinetCollectionCount or more).
    Engine::Ref<Engine::GameObject> lockedCover;
    // The cabinet's more-slots button; shown while the cabinet is in use and may grow.
    Engine::Ref<Engine::GameObject> moreSlotButton;
    // Lays the cabinet out for `slots` places: its body and as many anchors in listItemPos, in
    // slot order, with slotSize for them. Set in the scene; unset, the cabinet keeps its anchors.
    std::function<void(CabinetCollection& cabinet, int slots)> layoutSlots;

    // The template of the object shown on a shelf for an item; unset, the catalogue record's
    // itemObj. The one place to point the shelves at lighter shelf versions of the models.
    static inline std::function<Engine::PrefabRef(int itemId)> shelfTemplate;
    static Engine::PrefabRef ShelfTemplate(int itemId);

    // Puts a copy of item `itemId`'s shelf template into slot `slotId` at once.
    void SetDataItem(int itemId, int slotId);
    // Flies `itemCollected` (an interface element) over the slot, then destroys it, bursts smoke
    // in the slot and puts the item there with the NewItemAppear sound.
    void SetDataNewItem(int itemId, int slotId, Engine::GameObject* itemCollected);
    // Removes whatever the slot holds.
    void DestroyPreviousItem(int slotId);
    // Gives the cabinet `slots` places (layoutSlots) when it has another number; the items are
    // cleared, for the next layout to put them back.
    void SetSlotCount(int slots);
    // The item object in a slot, or nullptr (also for a slot that is not there).
    Engine::GameObject* ItemAt(int slotId) const;
    // Opens the more-slots offer for this cabinet.
    void BuyMoreSlot();

    // Moves the interface element over the screen position of `worldObject` as the home camera
    // sees it in kFlySeconds (linear; shorter under reduced motion), then runs `callback`.
    static void MoveItemUI(Engine::Transform* worldObject, Engine::GameObject* uiElement,
                           std::function<void()> callback);

private:
    Engine::Transform* Slot(int slotId) const;
    int IndexOf(const Engine::Transform* slot) const;
    // A shelf object of the item in `slot`, fitted to slotSize, tappable (ItemCollection).
    Engine::GameObject* PlaceItem(int itemId, Engine::Transform* slot);
};
