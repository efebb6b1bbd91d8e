#pragma once

namespace Content {

// The splash scene "SPL": the game's logo, a loading bar and the SplashSceneManager that loads
// "GamePlay" behind it, plus the persistent scene loader with its overlay.
void BuildSplashScene();
// Registers "SPL" (idempotent).
void RegisterSplashScene();

}  // namespace Content
