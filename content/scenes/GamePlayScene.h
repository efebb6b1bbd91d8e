#pragma once

namespace Content {

// The main scene "GamePlay": the camera over the work table and its turntables, the interface
// canvas with the screen registry, and the persistent services of the start-up (player data,
// scene loader and overlay; the remote configuration, ads facade, tracking, audio and pools
// where they are built).
void BuildGamePlayScene();
// Registers "GamePlay" (idempotent).
void RegisterGamePlayScene();

}  // namespace Content
