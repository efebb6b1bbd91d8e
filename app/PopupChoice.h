#pragma once

#include <string>
#include <vector>

namespace Shinebox {

// Which button of a popup the bot presses to go on with the game, by the buttons' names and
// labels (case and spaces ignored): the first of collect, claim, continue, next, play, open, get,
// ok, no thanks, skip, close, in that order of preference. Buttons that lead away from the
// level's course (auction, sell, shop, settings, home, an ad for more) are never chosen.
// Returns the index of the choice in `buttons`, or -1 when none fits.
int ChooseContinueButton(const std::vector<std::string>& buttons);

}  // namespace Shinebox
