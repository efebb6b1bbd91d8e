#pragma once

#include <map>
#include <string>
#include <vector>

namespace Shinebox {

// The screens a bot's run came to, each with how many times it came: every screen of the UI
// registry (by its name, a visit each time it is shown), and the views that are not screens of
// their own: "DecorRoom" (the collection browsing the decorated room), "DecorationArrival" (a
// won decoration brought into its room), "FullScreenAd" (a simulated full-screen ad),
// "GDPRPopup" (the consent panel of a first start), "LanguageList" (the settings' list of
// languages).
class ScreenVisits {
public:
    // Looks at the live game: counts the screens that have come up since the last call.
    void Sample();
    // `screen` is up now (or not): a visit when it was not up at the last call.
    void Seen(const std::string& screen, bool up);
    // One visit of `screen`.
    void Add(const std::string& screen);

    const std::map<std::string, int>& counts() const { return counts_; }
    int count(const std::string& screen) const;
    // Of `screens`, those never visited, in order.
    std::vector<std::string> Missing(const std::vector<std::string>& screens) const;
    // "CollectionPopup 12, DecorRoom 3, ..." in name order.
    std::string Summary() const;

    // The screens of the game a whole run must come to. The level's ad break (BreakAdsPopup) is
    // among them only when the remote configuration offers it; the shelves-full popup
    // (FullSlotPopup) never is, as no course of the game opens it; the consent panel only when
    // the run began before it was ever answered.
    static std::vector<std::string> ScreensOfTheGame(bool adBreakOffered, bool consentAsked);

private:
    std::map<std::string, bool> up_;
    std::map<std::string, int> counts_;
};

}  // namespace Shinebox
