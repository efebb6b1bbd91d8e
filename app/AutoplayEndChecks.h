#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayRules.h"

namespace Shinebox {

// One line of the analytics events file: the event's name and its parameters as text.
struct LoggedEvent {
    std::string name;
    std::map<std::string, std::string> params;
};

// The events of <data folder>/analytics in the order they were logged (the rotated files first,
// oldest first). Lines that do not read as an event are skipped and counted in `skipped`.
std::vector<LoggedEvent> ReadLoggedEvents(const std::filesystem::path& dataFolder,
                                          std::size_t* skipped = nullptr);
// The last line of the events file, to find where a run's own events begin (empty when none).
std::string LastEventLine(const std::filesystem::path& dataFolder);
// The events logged after the line `afterLine` (all of them when it is empty); nullopt when
// that line is no longer in the files (rotated away).
std::optional<std::vector<LoggedEvent>> EventsAfter(const std::filesystem::path& dataFolder,
                                                    const std::string& afterLine);

// What the bot did in a run, as it counted it itself.
struct RunLedger {
    struct Play {
        std::int32_t index = 0;  // level index played
        bool won = false;
        bool relic = false;      // a rock level: its victory goes to the relic's popup
        bool auctioned = false;  // ... and the relic was sold at the auction
    };
    std::vector<Play> plays;
    // Coins the victory popups paid by the bot's choices (by stars, x3 through the ad).
    std::int64_t victoryCoins = 0;
    // Coins of the auction sales (the prices sold at), and how many were held.
    std::int64_t auctionCoins = 0;
    int auctionSales = 0;
    // Item sales the bot made in the collection.
    int itemSales = 0;
    // Level indices a won level added to the collection by the rules.
    std::vector<std::int32_t> collectedByWins;
    // Skins granted outside the shop (gift boxes, reward popups of prizes), by kind.
    std::vector<std::int32_t> grantedGuns, grantedKnives, grantedHammers;
    // Coins each item is sold for, for the items that may have been sold.
    std::map<std::int32_t, std::int32_t> sellValues;
};

// The checks at the end of a run, from the saves at its start and end, the analytics it logged
// and its own ledger. Each message names what differs:
//   - the level reached: the start's index plus the levels won, at most the end of the catalogue;
//   - the coins: the saved change equals the analytics' earnings minus spendings, the victory
//     popups' earnings equal the ledger's, and the sales' earnings equal the auction prices
//     plus the prices of the items that left the collection (as many sales as the ledger's);
//   - the collection: only items the start held or a win collected, no relic sold at the
//     auction in it;
//   - skins: each kind owned is what the start owned, plus the analytics' unlocks and the skins
//     granted, and the selected one is owned;
//   - counts: each level's plays and victories went up by the run's plays and (relics aside)
//     wins, and the analytics have one game_start per play;
//   - the level-event family in order: per play the level start (with Lv_Start_N the first
//     time a level is played), game_start; per win (relics aside) level_end, Lv_Com_N, game_end;
//     per auction the level start and Auction_Start_N, then the level start and Auction_Com_N.
std::vector<std::string> CheckRun(const SavedProgress& start, const SavedProgress& end,
                                  const std::vector<LoggedEvent>& events, const RunLedger& ledger);

}  // namespace Shinebox
