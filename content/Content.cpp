/*
 * Gathers the game's content registrations behind one call and gives the name of the first scene.
 * Most registrations are delegated to the content folders; only "Main" is described here, as a
 * callback handed to the scene manager.
 */
#include "content/Content.h"

#include "content/ads/AdsContent.h"
#include "content/config/CoreServices.h"
#include "content/home/HomePreview.h"
#include "content/items/FolderItems.h"
#include "content/items/ItemTemplates.h"
#include "content/promotion/PromotionContent.h"
#include "content/remote/RemoteDefaults.h"
#include "content/scenes/GamePlayScene.h"
#include "content/scenes/KitsDemoScene.h"
#include "content/scenes/LevelPreview.h"
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/SplashScene.h"
#include "content/scenes/UiGallery.h"
#include "engine/Core/World.h"

namespace Content {

void RegisterContent() {
    RegisterAdsContent();
    RegisterPromotionContent();
    // The game's services alone, without the scene flow and the interface.
    Engine::SceneManager::Register("Main", [] {
        // These run when the callback is invoked, not during RegisterContent, so registering
        // creates none of these services. The ads are built with the default null parent.
        BuildCoreServices();
        BuildCloudServices();
        BuildAdsServices();
    });
    RegisterSplashScene();
    RegisterGamePlayScene();
    RegisterItemTemplates();
    InstallFolderLevels();
    RegisterRenderTestScene();
    RegisterUiGalleryScene();
    RegisterKitsDemoScene();
    RegisterLevelPreviewScene();
    RegisterHomePreviewScene();
}

std::string StartSceneName() {
    return "SPL";
}

}  // namespace Content
