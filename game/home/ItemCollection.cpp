/*
 * Tells a tap on a shelf item from a swipe across it, and opens the item's detail popup on a tap.
 * The press position is kept until the release, which measures the distance between the two, and
 * both events are also handed on to the parent ShelfFruit.
 */
#include "game/home/ItemCollection.h"

#include <cstddef>

#include "engine/Core/Log.h"
#include "game/Canvas/CanvasManager.h"
#include "game/config/GameConfig.h"
#include "game/home/CameraManager.h"
#include "game/home/HomeManager.h"
#include "game/home/ShelfFruit.h"

void ItemCollection::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    pressPosition_ = eventData.position;
    // The shelves behind still follow the finger.
    if (ShelfFruit* shelves = GetComponentInParent<ShelfFruit>()) {
        shelves->OnPointerDown(eventData);
    }
}

void ItemCollection::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    const bool moved = glm::length(eventData.position - pressPosition_) >= kTapPixels;
    // Comes before the early return below, so the shelves get the release of a swipe too and not
    // just its press.
    if (ShelfFruit* shelves = GetComponentInParent<ShelfFruit>()) {
        shelves->OnPointerUp(eventData);
    }
    if (CameraManager::IsPointerOverUIElement() || moved) {
        return;
    }
    GameConfig* config = GameConfig::IsInstanceValid() ? GameConfig::Instance() : nullptr;
    // A negative id turns into a huge number in the cast and already fails the size test; id < 0
    // states the rule openly.
    if (!config || !config->itemCollectionData ||
        static_cast<std::size_t>(id) >= config->itemCollectionData->listItemCollection.size() ||
        id < 0) {
        Engine::Log::Warning("ItemCollection: no catalogue record {}", id);
        return;
    }
    // The popup tests for exactly this pointer type, const included, so a non-const pointer would
    // count as no item.
    const ItemCollectionInfo* record =
        &config->itemCollectionData->listItemCollection[static_cast<std::size_t>(id)];
    HomeManager::OpenScreen(eUIName::ItemCollectionPopup, {record});
}
