#include "content/Content.h"

#include "engine/Core/World.h"

namespace Content {

void RegisterContent() {
    // The first scene: the game's services and level content are added to it as they are built.
    Engine::SceneManager::Register("Main", [] {});
}

std::string StartSceneName() {
    return "Main";
}

}  // namespace Content
