#include "content/Content.h"

#include "content/config/CoreServices.h"
#include "content/scenes/KitsDemoScene.h"
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/UiGallery.h"
#include "engine/Core/World.h"

namespace Content {

void RegisterContent() {
    // The first scene: the game's services; level content is added to it as it is built.
    Engine::SceneManager::Register("Main", [] { BuildCoreServices(); });
    RegisterRenderTestScene();
    RegisterUiGalleryScene();
    RegisterKitsDemoScene();
}

std::string StartSceneName() {
    return "Main";
}

}  // namespace Content
