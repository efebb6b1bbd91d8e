#pragma once

#include "content/scenes/LevelSet.h"

class PlayerController;

namespace Content {

// Wires the gun's controller to the level set's gun rig and camera as the scene does (inside a
// build scope, before Awake): pivot, muzzle, aim origin, stream, effects, idle effects, animator,
// spray loops, skins and the main camera. The cross-hair is the level screen's and stays unset.
void WireGunController(PlayerController& controller, const LevelSet& set);

}  // namespace Content
