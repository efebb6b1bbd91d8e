#pragma once

namespace Shinebox {

// --reset-data: removes the player's saves from the data folder (Application::persistentDataPath):
// the save files (*.dat, through the game's own DeleteAllSave) and the preferences (prefs.json).
// Logs, the analytics queue and the cached remote configuration stay. It never asks: without
// `confirmed` (--yes) it only says what it would remove. Call before the preferences are opened.
// Prints what it did; returns the exit code (0 removed or nothing to remove, 1 a file could not be
// removed, 2 not confirmed).
int ResetData(bool confirmed);

}  // namespace Shinebox
