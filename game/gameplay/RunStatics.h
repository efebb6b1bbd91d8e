#pragma once

// The state that lives in statics for one run of the game (the home screen's flags and its
// warnings of missing screens, the won item handed to the shelves, the ads'
// banner and first-launch flags, the pause, the clean fraction, the control mode, the level's
// notifications and the event hub's listeners), put back as a new run starts. The run's
// services call it when they are first built; a test that plays the game from a fresh world
// calls it in its fixture. Main thread only.
void ResetRunStatics();
