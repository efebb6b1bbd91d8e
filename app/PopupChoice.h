#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Shinebox {

// Which button of a popup the bot presses to go on with the game, by the buttons' names and
// labels (case and spaces ignored): the first of collect, claim, continue, next, play, open, get,
// ok, no thanks, skip, close, in that order of preference. Buttons that lead away from the
// level's course (auction, sell, shop, settings, home, an ad for more) are never chosen.
// Returns the index of the choice in `buttons`, or -1 when none fits.
int ChooseContinueButton(const std::vector<std::string>& buttons);

// The bits of a seed the bot's choices are drawn from (a mix of it, so that nearby seeds choose
// differently).
std::uint32_t SeedBits(std::uint32_t seed);

// How the bot takes a victory popup's coins: the plain "no thanks", or three times as many
// through the rewarded ad. Victories alternate between the two; the seed picks which comes first.
enum class VictoryPick { NoThanks, Triple };
VictoryPick ChooseVictory(int victoriesBefore, std::uint32_t seed);

// How the bot opens a gift box: the popup's "OPEN" button or a tap on the box. Gifts alternate
// between the two; the seed picks which comes first.
enum class GiftPick { OpenButton, TapBox };
GiftPick ChooseGift(int giftsBefore, std::uint32_t seed);

}  // namespace Shinebox
