#pragma once

// The state that lives in statics for one run of the game (the home screen's flags and its
// warnings of missing screens, the won item handed to the shelves, the ads' banner and
// first-launch flags, the pause, the clean fraction, the control mode, the level's
// notifications, the event hub's listeners and the device identifier the saves are scrambled
// with), put back as a new run starts. A process is one run of the game, so the game itself
// never needs it; a test that plays the game from a fresh world calls it in its fixture, so
// tests that share a process do not see each other's state. Main thread only.
void ResetRunStatics();
