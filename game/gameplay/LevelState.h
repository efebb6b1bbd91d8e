#pragma once

#include <vector>

#include <glm/vec4.hpp>

// The shared state of the level being played, in one place. The level flow (GameManager::state)
// owns it and writes the pass and the flag; the cleaner publishes the colours into it. The
// cleaner, the gun and the level screen read it and report what happens through their events
// (Cleaner::OnWashDone, Cleaner::OnFoamPassDone, PlayerController::OnGunSwitch,
// PlayerController::OnFingerDown), which the flow handles. The level's record is
// GameManager::LevelRecord(), the one lookup. Main thread only.
struct LevelState {
    // The washing pass of a foam level: 0 foam, 1 water.
    int step = 0;
    // Input is ignored while set (end of the level, gun switch, ad breaks).
    bool isGameOver = false;
    // The item's current vertex colours, published by the cleaner after every paint (the
    // ad-break popup's preview paints with them).
    std::vector<glm::vec4> colors;
};
