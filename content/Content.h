#pragma once

#include <string>

namespace Content {

// Registers every scene, prefab and built-in resource of the game (idempotent).
void RegisterContent();

// The scene the game starts in.
std::string StartSceneName();

}  // namespace Content
