/*
 * Reads the analytics events back from disk and holds a run's saved progress against them and
 * against the bot's own ledger. Files become raw lines, lines become LoggedEvents with text
 * parameters, and CheckRun sums, counts and orders those events. A caller notes LastEventLine
 * before the run and passes it to EventsAfter when the run is over, so that CheckRun sees only the
 * run's own events. CheckRun changes nothing: it returns one message per difference, and an empty
 * list means the three accounts agree.
 */
#include "app/AutoplayEndChecks.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <fmt/core.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "game/config/GameConfig.h"

namespace Shinebox {
namespace {

// As the analytics service keeps them: events.jsonl and up to this many rotated predecessors.
constexpr int kRotatedFiles = 8;

// Index 0 is the file being written; a higher index is an older rotated file, so index 3 gives
// events.3.jsonl.
std::filesystem::path EventsFile(const std::filesystem::path& dataFolder, int index) {
    const std::filesystem::path folder = dataFolder / "analytics";
    return index == 0 ? folder / "events.jsonl" : folder / fmt::format("events.{}.jsonl", index);
}

// Every line of the events files, oldest first.
std::vector<std::string> EventLines(const std::filesystem::path& dataFolder) {
    std::vector<std::string> lines;
    // Counts down because the highest number is the oldest file; going up would break the order
    // that the event sequence check relies on. A file that does not exist fails to open, and the
    // getline loop then ends without a pass.
    for (int index = kRotatedFiles; index >= 0; --index) {
        std::ifstream in(EventsFile(dataFolder, index));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) {
                // The moved-from string can be used again, since getline clears it before it fills
                // it.
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

// Parsing runs with exceptions turned off: broken JSON, such as a half-written line, gives a
// discarded value that is not an object, and so nullopt. An event without a params object is still
// valid and keeps an empty map.
std::optional<LoggedEvent> ParseLine(const std::string& line) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
        return std::nullopt;
    }
    LoggedEvent logged;
    logged.name = event["name"].get<std::string>();
    if (const auto params = event.find("params"); params != event.end() && params->is_object()) {
        for (const auto& [key, value] : params->items()) {
            // Strings are stored without their quotes and other values as their JSON text, so "7"
            // and 7 both become 7 and compare equal later.
            logged.params[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    return logged;
}

// Starts at line `from`; a `from` equal to the size gives an empty list. The counter behind
// `skipped` is added to and not reset, so the caller sets it to 0 first. It may be null.
std::vector<LoggedEvent> Parse(const std::vector<std::string>& lines, std::size_t from,
                               std::size_t* skipped) {
    std::vector<LoggedEvent> events;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (std::optional<LoggedEvent> event = ParseLine(lines[i])) {
            events.push_back(std::move(*event));
        } else if (skipped) {
            ++*skipped;
        }
    }
    return events;
}

// A missing parameter and an empty one look the same to the callers.
std::string Param(const LoggedEvent& event, const std::string& key) {
    const auto it = event.params.find(key);
    return it == event.params.end() ? std::string() : it->second;
}

// Takes the leading whole number, so "12.5" gives 12. Text without a number, or one too large for
// 64 bits, makes stoll throw and counts as 0, so a missing value adds nothing to the sums.
std::int64_t Number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Only names accepted here take part in the order check; other events may fall between them
// without a difference. A new event sharing one of these prefixes joins the family and then has to
// appear in ExpectedFamily too.
bool InFamily(const std::string& name) {
    return name == "level_start" || name == "level_end" || name == "game_start" ||
           name.starts_with("game_end") || name.starts_with("Lv_") || name.starts_with("Auction_");
}

// An event of the family as the checks compare them: its name and, for the predefined and
// gameplay events, the level it names.
std::string Describe(const LoggedEvent& event) {
    std::string text = event.name;
    if (event.name.starts_with("game_end")) {
        text = "game_end";  // the mode named after it follows the stars
    }
    // An event with a level of 5 becomes game_start(5). Lv_ and Auction_ events are expected
    // without brackets, as their number is part of the name.
    if (const std::string level = Param(event, "level"); !level.empty()) {
        text += fmt::format("({})", level);
    }
    if (event.name == "level_end") {
        // The comparison is with the text True, capital included; a JSON boolean would be stored
        // as true and read as a failure.
        text += Param(event, "success") == "True" ? " success" : " failure";
    }
    return text;
}

// Builds the sequence the ledger implies, in the same text form as Describe, so the two lists can
// be compared as plain strings. Level indices count from 0 and the events from 1: index 4 is
// logged as level 5.
std::vector<std::string> ExpectedFamily(const SavedProgress& start, const RunLedger& ledger) {
    std::vector<std::string> expected;
    std::set<std::int32_t> played;
    for (const auto& [index, stats] : start.levels) {
        if (stats.playCount > 0) {
            played.insert(index);
        }
    }
    for (const RunLedger::Play& play : ledger.plays) {
        const int n = play.index + 1;
        expected.push_back(fmt::format("level_start({})", n));
        // insert reports true only when the index was not in the set, so Lv_Start_N is expected
        // once, on the first play, and not at all for a level the start's saves had already
        // counted a play of.
        if (played.insert(play.index).second) {
            expected.push_back(fmt::format("Lv_Start_{}", n));
        }
        expected.push_back(fmt::format("game_start({})", n));
        // A play that was lost, or won on a relic level, adds none of these three events. For a
        // lost play of level 5 that leaves level_start(5) and game_start(5), with Lv_Start_5
        // between them on the first play.
        if (play.won && !play.relic) {
            expected.push_back(fmt::format("level_end({}) success", n));
            expected.push_back(fmt::format("Lv_Com_{}", n));
            expected.push_back(fmt::format("game_end({})", n));
        }
        if (play.auctioned) {
            expected.push_back(fmt::format("level_start({})", n));
            expected.push_back(fmt::format("Auction_Start_{}", n));
            expected.push_back(fmt::format("level_start({})", n));
            expected.push_back(fmt::format("Auction_Com_{}", n));
        }
    }
    return expected;
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Works out the skins that should be owned and demands an exact match, so a lost skin is reported
// as well as an unexplained one. Sets make order and duplicates irrelevant: a skin both granted
// and logged as unlocked counts once. `kind` must be spelled as in the events' type parameter,
// because it is compared with it.
void CheckSkins(const char* kind, const std::vector<std::int32_t>& startOwned,
                const std::vector<std::int32_t>& endOwned, std::int32_t selected,
                const std::vector<std::int32_t>& granted, const std::vector<LoggedEvent>& events,
                std::vector<std::string>& broken) {
    std::set<std::int32_t> expected(startOwned.begin(), startOwned.end());
    expected.insert(granted.begin(), granted.end());
    for (const LoggedEvent& event : events) {
        if (event.name == "game_skin" && Param(event, "type") == kind &&
            Param(event, "state") == "unlock") {
            expected.insert(static_cast<std::int32_t>(Number(Param(event, "id"))));
        }
    }
    const std::set<std::int32_t> owned(endOwned.begin(), endOwned.end());
    if (owned != expected) {
        broken.push_back(fmt::format(
            "skins: the {} skins owned are {}, not {} (owned at the start, unlocked by the "
            "analytics, granted by gifts and prizes)",
            kind, owned, expected));
    }
    if (!owned.contains(selected)) {
        broken.push_back(fmt::format("skins: the {} skin selected, {}, is not owned ({})", kind,
                                     selected, owned));
    }
}

}  // namespace

std::vector<LoggedEvent> ReadLoggedEvents(const std::filesystem::path& dataFolder,
                                          std::size_t* skipped) {
    return Parse(EventLines(dataFolder), 0, skipped);
}

// Empty lines were dropped on reading, so an empty result can only mean there are no lines.
// EventsAfter takes that as a request for everything.
std::string LastEventLine(const std::filesystem::path& dataFolder) {
    const std::vector<std::string> lines = EventLines(dataFolder);
    return lines.empty() ? std::string() : lines.back();
}

std::optional<std::vector<LoggedEvent>> EventsAfter(const std::filesystem::path& dataFolder,
                                                    const std::string& afterLine) {
    const std::vector<std::string> lines = EventLines(dataFolder);
    std::size_t from = 0;
    if (!afterLine.empty()) {
        // Searches from the end, so when the same text was logged more than once the latest one
        // marks the start.
        const auto it = std::find(lines.rbegin(), lines.rend(), afterLine);
        if (it == lines.rend()) {
            return std::nullopt;
        }
        // The distance from a reverse iterator to rend is the forward index plus one, which is the
        // line after the match. In 10 lines with the match at index 6, `from` is 7; a match on the
        // last line gives 10 and an empty list, not nullopt.
        from = static_cast<std::size_t>(lines.rend() - it);
    }
    return Parse(lines, from, nullptr);
}

// The checks run one after the other and none stops the next, so one fault in a run can show up in
// several messages.
std::vector<std::string> CheckRun(const SavedProgress& start, const SavedProgress& end,
                                  const std::vector<LoggedEvent>& events, const RunLedger& ledger) {
    std::vector<std::string> broken;
    int wins = 0;
    for (const RunLedger::Play& play : ledger.plays) {
        wins += play.won ? 1 : 0;
    }

    // The level reached: one past the last won, at most one past the catalogue; when the run
    // ended with a level begun, the set-up has saved the index it plays (the last level again
    // past the end).
    const bool begun = !ledger.plays.empty() && !ledger.plays.back().won;
    // With a TotalLevel of 100, a start at 98 and 4 wins, the saved index must be 101 if the last
    // play was won, and 100 if a level was begun after it.
    const std::int32_t level =
        std::min(start.currentLevel + wins, GameConfig::TotalLevel + (begun ? 0 : 1));
    if (end.currentLevel != level) {
        broken.push_back(fmt::format("level: the saved level index is {}, not {} ({} + {} won)",
                                     end.currentLevel, level, start.currentLevel, wins));
    }

    // Coins: the saves, the analytics and the ledger.
    std::int64_t earned = 0;
    std::int64_t spent = 0;
    std::int64_t victory = 0;
    std::int64_t sales = 0;
    int saleEvents = 0;
    for (const LoggedEvent& event : events) {
        // Other currencies are passed over, so only coins are balanced here.
        if (event.name != "game_economy" || Param(event, "currency") != "Coin") {
            continue;
        }
        const std::int64_t value = Number(Param(event, "value"));
        const std::string location = Param(event, "location");
        // A state other than "spend" counts as earned. Spending skips the location tests below, so
        // it cannot lower the victory or sale sums.
        if (Param(event, "state") == "spend") {
            spent += value;
            continue;
        }
        earned += value;
        if (location == "victory_popup" || location == "x2_reward_victory") {
            victory += value;
        } else if (location == "sell_item") {
            // Collection items and auctioned relics both land in this sum, which is why it is
            // compared further down with the two ledgers' parts added together.
            sales += value;
            ++saleEvents;
        }
    }
    // Compares changes, not balances: from 500 to 650 is right for 200 earned and 50 spent.
    if (end.coins - start.coins != earned - spent) {
        broken.push_back(fmt::format(
            "coins: the saves went from {} to {} ({:+}), the analytics earned {} and spent {} "
            "({:+})",
            start.coins, end.coins, end.coins - start.coins, earned, spent, earned - spent));
    }
    if (victory != ledger.victoryCoins) {
        broken.push_back(
            fmt::format("coins: the analytics' victory earnings are {}, the bot's ledger says {}",
                        victory, ledger.victoryCoins));
    }
    // Items that left the collection were sold.
    std::set<std::int32_t> held(start.collected.begin(), start.collected.end());
    // Everything the collection could hold at the end: what it began with plus what wins added.
    // The set keeps an item that came both ways from being counted as two.
    held.insert(ledger.collectedByWins.begin(), ledger.collectedByWins.end());
    std::vector<std::int32_t> sold;
    std::int64_t soldValue = 0;
    for (std::int32_t id : held) {
        if (!Contains(end.collected, id)) {
            sold.push_back(id);
            const auto price = ledger.sellValues.find(id);
            // An item without a known price adds 0, so if its sale did earn coins, the sales check
            // below reports the difference.
            soldValue += price == ledger.sellValues.end() ? 0 : price->second;
        }
    }
    if (static_cast<int>(sold.size()) != ledger.itemSales) {
        broken.push_back(fmt::format("collection: the items {} left it, but the bot sold {}", sold,
                                     ledger.itemSales));
    }
    const int salesExpected = ledger.itemSales + ledger.auctionSales;
    // Both the sum and the number must fit: items of 30 and 50 plus one auction at 200 need three
    // sale events worth 280. The count catches a sale split or logged for 0 coins, which the sum
    // would miss.
    if (sales != soldValue + ledger.auctionCoins || saleEvents != salesExpected) {
        broken.push_back(fmt::format(
            "coins: the analytics' {} sales earned {}, not {} sales for {} (items {} for {}, "
            "{} auctions for {})",
            saleEvents, sales, salesExpected, soldValue + ledger.auctionCoins, sold, soldValue,
            ledger.auctionSales, ledger.auctionCoins));
    }

    // The collection.
    for (std::int32_t id : end.collected) {
        if (!held.contains(id)) {
            broken.push_back(fmt::format(
                "collection: level index {} is in it, but neither the start nor a win put it there",
                id));
        }
    }
    for (const RunLedger::Play& play : ledger.plays) {
        if (play.auctioned && Contains(end.collected, play.index)) {
            broken.push_back(fmt::format(
                "collection: the relic of level index {} was auctioned but is collected",
                play.index));
        }
    }

    // Skins.
    CheckSkins("Gun", start.guns, end.guns, end.gunSelected, ledger.grantedGuns, events, broken);
    CheckSkins("Knife", start.knives, end.knives, end.knifeSelected, ledger.grantedKnives, events,
               broken);
    CheckSkins("Hammer", start.hammers, end.hammers, end.hammerSelected, ledger.grantedHammers,
               events, broken);

    // Counts.
    std::map<std::int32_t, std::pair<int, int>> runCounts;  // plays, counted victories
    // Added up by level first, since one level can be played several times in a run while the
    // saves hold a single total for it.
    for (const RunLedger::Play& play : ledger.plays) {
        auto& [plays, victories] = runCounts[play.index];
        ++plays;
        victories += play.won && !play.relic ? 1 : 0;
    }
    std::map<std::string, int> gameStarts;
    for (const LoggedEvent& event : events) {
        if (event.name == "game_start") {
            ++gameStarts[Param(event, "level")];
        }
    }
    // Compares increases, so plays from before the run do not matter. A level without a record in
    // either save is taken as default stats.
    for (const auto& [index, counts] : runCounts) {
        const auto statsIn = [index](const SavedProgress& progress) {
            const auto it = progress.levels.find(index);
            return it == progress.levels.end() ? SavedLevelStats{} : it->second;
        };
        const SavedLevelStats was = statsIn(start);
        const SavedLevelStats is = statsIn(end);
        if (is.playCount - was.playCount != counts.first ||
            is.victoryCount - was.victoryCount != counts.second) {
            broken.push_back(fmt::format(
                "counts: level index {} went up by {} plays and {} victories, not {} and {}", index,
                is.playCount - was.playCount, is.victoryCount - was.victoryCount, counts.first,
                counts.second));
        }
        // The events name the level from 1, so index 4 is looked up as "5". The lookup gives 0
        // when no such event was logged.
        const int logged = gameStarts[std::to_string(index + 1)];
        if (logged != counts.first) {
            broken.push_back(
                fmt::format("counts: the analytics have {} game_start for level {}, "
                            "the bot played it {} times",
                            logged, index + 1, counts.first));
        }
    }

    // The level-event family, in order.
    std::vector<std::string> family;
    for (const LoggedEvent& event : events) {
        if (InFamily(event.name)) {
            family.push_back(Describe(event));
        }
    }
    const std::vector<std::string> expected = ExpectedFamily(start, ledger);
    // Given both ends, mismatch stops at the first difference or where the shorter list runs out.
    // If `got` is at its end an event is missing; if `want` is, one was logged too many.
    const auto [got, want] =
        std::mismatch(family.begin(), family.end(), expected.begin(), expected.end());
    if (got != family.end() || want != expected.end()) {
        const auto at = static_cast<std::size_t>(got - family.begin());
        const auto around = [at](const std::vector<std::string>& list) {
            // Shows up to two entries before the difference and two after it: for `at` 5, entries
            // 3 to 7. The test keeps the unsigned subtraction from wrapping, and `to` is cut at
            // the list's length, as the two lists may differ in size.
            const std::size_t from = at > 2 ? at - 2 : 0;
            const std::size_t to = std::min(list.size(), at + 3);
            return fmt::format("{}",
                               fmt::join(list.begin() + static_cast<std::ptrdiff_t>(from),
                                         list.begin() + static_cast<std::ptrdiff_t>(to), ", "));
        };
        broken.push_back(
            fmt::format("level events: event {} of the family is {}, not {} (logged: ... {} ...; "
                        "expected: ... {} ...)",
                        at + 1, got != family.end() ? *got : "missing",
                        want != expected.end() ? *want : "none", around(family), around(expected)));
    }
    return broken;
}

}  // namespace Shinebox
