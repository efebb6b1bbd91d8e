#include "content/Content.h"

#include "content/ads/AdsContent.h"
#include "content/config/CoreServices.h"
#include "content/remote/RemoteDefaults.h"
#include "content/scenes/KitsDemoScene.h"
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/UiGallery.h"
#include "engine/Core/World.h"

namespace Content {

void RegisterContent() {
    RegisterAdsContent();
    // The first scene: the game's services; level content is added to it as it is built.
    Engine::SceneManager::Register("Main", [] {
        BuildCoreServices();
        BuildCloudServices();
        BuildAdsServices();
    });
    RegisterRenderTestScene();
    RegisterUiGalleryScene();
    RegisterKitsDemoScene();
}

std::string StartSceneName() {
    return "Main";
}

}  // namespace Content
