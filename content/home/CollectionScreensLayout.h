#pragma once

#include <memory>

namespace Engine {
struct Prefab;
}

namespace Content {

inline constexpr const char* kCollectionPopupPath = "UI/CollectionPopup";
inline constexpr const char* kCollectionPickPopupPath = "UI/CollectionPickPopup";
inline constexpr const char* kItemCollectionPopupPath = "UI/ItemCollectionPopup";
inline constexpr const char* kBuySlotPopupPath = "UI/BuySlotPopup";
inline constexpr const char* kNewRoomPopupPath = "UI/NewRoomUnlockPopup";

// The collection screen over the rooms: the currency bar, the room/cabinet switch and the room
// picker at the bottom, a close button, the next-level button, the decor hint (a hand dragging
// side to side) and a blocker while the camera moves. No dim: the rooms show through.
std::shared_ptr<Engine::Prefab> MakeCollectionPopupTemplate();
// The room picker: a pager of room cards (one per room) with their lock overlays and names.
std::shared_ptr<Engine::Prefab> MakeCollectionPickPopupTemplate();
// One item: its turning 3D preview, name, price and SELL.
std::shared_ptr<Engine::Prefab> MakeItemCollectionPopupTemplate();
// The more-slots / new-cabinet offer with its price.
std::shared_ptr<Engine::Prefab> MakeBuySlotPopupTemplate();
// "NEW ROOM UNLOCKED!" with the new room's card.
std::shared_ptr<Engine::Prefab> MakeNewRoomPopupTemplate();

}  // namespace Content
