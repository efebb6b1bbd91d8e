#pragma once

#include <memory>

#include "content/scenes/LevelSet.h"

namespace Engine {
class AnimatorController;
}

namespace Content {

// The hammer's state machine: "Idle" and "Strike", driven by the bool "smash". The strike clip
// swings the head down onto what lies ahead, raises "EventOnSmash" at the impact and
// "EventOnEndSmash" when the head is back up, then holds until "smash" is cleared.
std::shared_ptr<const Engine::AnimatorController> HammerAnimatorController();
constexpr float kHammerImpactSeconds = 0.2f;
constexpr float kHammerStrikeSeconds = 0.42f;

// How far the hammer's grip stands from the middle of the rock it orbits (world units): the
// face comes down about where a rock's side is.
constexpr float kHammerOrbitRadius = 3.6f;

// The hammer rig at `set.hammerAnchor` (the middle of a rock standing at smashEggPos): a pivot
// the drag turns about that middle (HammerMovement, resting at a yaw of 45 degrees), the arm that
// carries one model per hammer skin facing the middle, the two probe rays running from the head
// through the middle, the push point behind the rock, the strike animator, the chips effect and the
// HammerController; hidden. Also gives `set.eggHolder` its EggMovement and sets `set.hammer`.
// Call inside a build scope, after the anchors exist.
void BuildHammerRig(LevelSet& set);

}  // namespace Content
