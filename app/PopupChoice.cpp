/*
 * Matches button names against ordered word lists and turns a seed into alternating choices for
 * the bot. Nothing is kept between calls, so the caller supplies the counts of earlier victories
 * and gifts.
 */
#include "app/PopupChoice.h"

#include <array>
#include <cctype>
#include <string_view>

namespace Shinebox {
namespace {

// The index is the rank, best first. Words in both lists must be lower case without spaces or
// punctuation, as Plain leaves the names.
constexpr std::array<std::string_view, 12> kPreferred = {"collect",  "claim", "continue", "next",
                                                         "play",     "open",  "get",      "ok",
                                                         "nothanks", "skip",  "close",    "back"};
constexpr std::array<std::string_view, 9> kAvoided = {"auction", "sell", "shop", "setting", "home",
                                                      "ads",     "x2",   "x3",   "buy"};

std::string Plain(const std::string& text) {
    std::string plain;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return plain;
}

}  // namespace

// An avoided word rules a button out whatever else it says. A later button wins only with a
// strictly better rank, so ties go to the first. For "Close", "Collect x2", "Next" the ranks are
// 10, none and 3, giving index 2.
int ChooseContinueButton(const std::vector<std::string>& buttons) {
    int best = -1;
    std::size_t bestRank = kPreferred.size();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string name = Plain(buttons[i]);
        bool avoided = false;
        for (std::string_view word : kAvoided) {
            avoided = avoided || name.find(word) != std::string::npos;
        }
        if (avoided) {
            continue;
        }
        for (std::size_t rank = 0; rank < bestRank; ++rank) {
            if (name.find(kPreferred[rank]) != std::string::npos) {
                best = static_cast<int>(i);
                bestRank = rank;
                break;
            }
        }
    }
    return best;
}

std::uint32_t SeedBits(std::uint32_t seed) {
    // Unsigned arithmetic wraps, so any seed is valid. Multiplying carries bits only upwards; the
    // shifts bring high bits back down to the low ones the choices read.
    std::uint32_t z = seed + 0x9e3779b9u;
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

// Only the parity of the sum counts: if SeedBits is even, count 0 gives NoThanks and count 1 gives
// Triple.
VictoryPick ChooseVictory(int victoriesBefore, std::uint32_t seed) {
    return (static_cast<std::uint32_t>(victoriesBefore) + SeedBits(seed)) % 2 == 0
               ? VictoryPick::NoThanks
               : VictoryPick::Triple;
}

GiftPick ChooseGift(int giftsBefore, std::uint32_t seed) {
    // Another bit, so that victories and gifts do not always start alike.
    return (static_cast<std::uint32_t>(giftsBefore) + (SeedBits(seed) >> 1)) % 2 == 0
               ? GiftPick::OpenButton
               : GiftPick::TapBox;
}

}  // namespace Shinebox
