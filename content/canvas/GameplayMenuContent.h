#pragma once

#include <memory>

namespace Engine {
class AnimatorController;
}

namespace Content {

// Where the in-level screen's template is registered.
inline constexpr const char* kGameplayMenuPath = "UI/GameplayMenu";

// Registers the in-level screen's template (GameplayMenu) under kGameplayMenuPath (idempotent).
// Laid out on the 1080-unit-wide canvas inside the safe area: settings and replay in the top
// corners, the level text, the progress bar with its three stars at 60, 75 and 90 % and the
// percentage under it; the zoom slider and rotate toggle at the right; the next-level button at
// the bottom centre; the hammer, gift and first-level hints; the full-screen touch panel for the
// gun under everything and the click-blocking overlay over everything (hidden). Opens and
// closes with the shared popup clips.
void RegisterGameplayMenuTemplate();

// A star of the row: "Idle" (the lit star at scale 0) and "Lit" (bool "isStart": the lit star
// pops in with a little spin and stays); back to "Idle" when "isStart" is cleared.
std::shared_ptr<const Engine::AnimatorController> StarAnimator();
// Seconds of the star's pop.
inline constexpr float kStarPopSeconds = 0.4f;

}  // namespace Content
