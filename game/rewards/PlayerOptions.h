#pragma once

#include <array>
#include <string_view>

// The player's comfort and accessibility options beyond sound, music and vibration: kept in the
// preference store (prefs.json in the data folder, beside the save files, whose format they do
// not touch), every one off until the player turns it on, and read where it matters at the moment
// of use, so a switch takes effect at once, an open level included. Main thread only.
class PlayerOptions {
public:
    enum class Option {
        ReducedMotion,      // the camera holds still, flights are shorter, no confetti
        DirtTexture,        // dirt told from clean by grain and a matte finish, not hue alone
        ShowRemainingDirt,  // near the end, the dirt left glows briefly after a few idle seconds
        LeftHanded,         // the level screen's controls mirrored left to right
    };
    static constexpr std::array<Option, 4> kAll{Option::ReducedMotion, Option::DirtTexture,
                                                Option::ShowRemainingDirt, Option::LeftHanded};

    // Under reduced motion a flight (coins, items) takes this share of its time.
    static constexpr float kReducedFlightShare = 0.35f;

    static bool Get(Option option);
    // Saves the store at once (a crash after the switch keeps it) and counts a change.
    static void Set(Option option, bool on);
    // The preference key of an option ("Option.ReducedMotion", ...).
    static std::string_view Key(Option option);
    // Grows by one at every change, for components that re-apply an option when it moves.
    static int Revision();

    static bool ReducedMotion() { return Get(Option::ReducedMotion); }
    static bool DirtTexture() { return Get(Option::DirtTexture); }
    static bool ShowRemainingDirt() { return Get(Option::ShowRemainingDirt); }
    static bool LeftHanded() { return Get(Option::LeftHanded); }
    // `seconds`, or its reduced share under reduced motion.
    static float FlightSeconds(float seconds);
};
