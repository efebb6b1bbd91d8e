/*
 * Keeps on/off options as 0 or 1 in the preference store, with no cached copy, so a read asks the
 * store itself. A write that goes through also moves a counter that callers can compare with the
 * value they last saw.
 */
#include "game/rewards/PlayerOptions.h"

#include "engine/Storage/Prefs.h"

namespace {
// Not stored: it starts at 0 in each run.
int revision = 0;
}  // namespace

std::string_view PlayerOptions::Key(Option option) {
    switch (option) {
        case Option::ReducedMotion:
            return "Option.ReducedMotion";
        case Option::DirtTexture:
            return "Option.DirtTexture";
        case Option::ShowRemainingDirt:
            return "Option.ShowRemainingDirt";
        case Option::LeftHanded:
            return "Option.LeftHanded";
    }
    return "Option.Unknown";
}

bool PlayerOptions::Get(Option option) {
    return Engine::Prefs::GetInt(Key(option), 0) != 0;
}

void PlayerOptions::Set(Option option, bool on) {
    // An option never stored reads as off, so HasKey lets a first explicit "off" through to be
    // written.
    if (Get(option) == on && Engine::Prefs::HasKey(Key(option))) {
        return;
    }
    Engine::Prefs::SetInt(Key(option), on ? 1 : 0);
    Engine::Prefs::Save();
    ++revision;
}

int PlayerOptions::Revision() {
    return revision;
}

// Under reduced motion a 2 s flight takes 0.7 s.
float PlayerOptions::FlightSeconds(float seconds) {
    return ReducedMotion() ? seconds * kReducedFlightShare : seconds;
}
