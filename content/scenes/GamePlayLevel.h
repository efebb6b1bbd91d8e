#pragma once

#include "content/scenes/LevelSet.h"

namespace Engine {
class Transform;
}

class Cleaner;
class GameManager;
class HomeManager;
class PlayerController;
class PlayerMovement;

namespace Content {

// The level's components as BuildGamePlayLevel wires them onto the level set.
struct GamePlayLevel {
    GameManager* gameManager = nullptr;
    HomeManager* homeManager = nullptr;
    PlayerController* playerController = nullptr;  // with the Cleaner, on "GameController"
    Cleaner* cleaner = nullptr;
    PlayerMovement* bigPodium = nullptr;
    PlayerMovement* smallPodium = nullptr;
};

// Puts the level's components on `set`, as an editor would (inside a build scope, so fields are
// wired before Awake): a turntable mover on each turntable, the level flow with the set's anchors,
// the home views with the camera rig, the gun and the level and smashing poses (the level pose
// fitted to each level's item), and the gun's controller with the cleaner. Praise texts appear
// under `praiseParent` (an interface panel), at about two thirds of the screen's height.
//
// The level flow's Start sets the first level up before the home views' Start opens the level
// screen (which starts play), so the level flow is made first.
GamePlayLevel BuildGamePlayLevel(const LevelSet& set, Engine::Transform* praiseParent);

}  // namespace Content
