#pragma once

namespace Content {

// The main scene "GamePlay": the camera over the work table and its turntables and the interface
// canvas with the screen registry. The run's services (BuildRunServices) are built here only
// when no earlier scene built them; a reload keeps them.
void BuildGamePlayScene();
// Registers "GamePlay" (idempotent).
void RegisterGamePlayScene();

}  // namespace Content
