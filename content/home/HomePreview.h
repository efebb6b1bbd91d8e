#pragma once

namespace Content {

// "home-preview": the GamePlay scene from the saved state with the camera on a home view, for
// looking at the rooms: SHINEBOX_HOME_VIEW is "home", "collection" (default) or "decor";
// SHINEBOX_HOME_THEME (1 or 2) picks the room and SHINEBOX_HOME_ITEMS=N puts the first N
// collectable items of the catalogue on the shelves (both are saved in the data folder, so use
// a scratch one).
void RegisterHomePreviewScene();

}  // namespace Content
