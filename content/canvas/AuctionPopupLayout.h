#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the auction screen's template.
inline constexpr const char* kAuctionPopupPath = "UI/AuctionPopup";

// The auction screen over the auction hall: the currency bar, the "AUCTION" ribbon, three
// bidders' hands that rise from the bottom edge holding a price card ("???" until revealed) and
// the offer's button with its three faces (free reveal, reveal with an ad, sell), the hint panel
// and the click blocker. Transparent elsewhere, so the hall shows through.
std::shared_ptr<Engine::Prefab> MakeAuctionPopupTemplate();

}  // namespace Content
