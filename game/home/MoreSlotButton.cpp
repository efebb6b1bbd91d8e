/*
 * Opens the purchase offer of its cabinet on a tap and lets drags through to the shelves, using
 * the same press and release test as ItemCollection.
 */
#include "game/home/MoreSlotButton.h"

#include "game/home/CabinetCollection.h"
#include "game/home/CameraManager.h"
#include "game/home/ShelfFruit.h"

void MoreSlotButton::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    pressPosition_ = eventData.position;
    if (ShelfFruit* shelves = GetComponentInParent<ShelfFruit>()) {
        shelves->OnPointerDown(eventData);
    }
}

void MoreSlotButton::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    // The limit itself counts as a drag: a move of (18, 24) pixels has length 30 and buys nothing.
    const bool moved = glm::length(eventData.position - pressPosition_) >= kTapPixels;
    if (ShelfFruit* shelves = GetComponentInParent<ShelfFruit>()) {
        shelves->OnPointerUp(eventData);
    }
    if (CameraManager::IsPointerOverUIElement() || moved) {
        return;
    }
    if (CabinetCollection* target = cabinet.Get()) {
        target->BuyMoreSlot();
    }
}
