#pragma once

#include <functional>
#include <map>
#include <string>

namespace Halvek::UIManager {
class CanvasManager;
}

namespace Shinebox {

// The auction's rows of `--open`: the hall with the auction screen as the relic popup opens it
// ("AuctionPopup"), with the free offer revealed ("AuctionRevealed"), and sold once the hands are
// up, 2.5 s after it opens ("AuctionSold": the gavel falls 0.55 s later, a celebration follows).
void AddAuctionQaViews(std::map<std::string, std::function<bool(Halvek::UIManager::CanvasManager&)>,
                                std::less<>>& views);

}  // namespace Shinebox
