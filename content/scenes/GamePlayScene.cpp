#include "content/scenes/GamePlayScene.h"

#include "content/ads/AdsContent.h"
#include "content/audio/AudioServices.h"
#include "content/canvas/CanvasContent.h"
#include "content/canvas/SceneFlowContent.h"
#include "content/config/CoreServices.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/pooling/PoolServices.h"
#include "content/remote/RemoteDefaults.h"
#include "content/scenes/GamePlayLevel.h"
#include "content/scenes/LevelSet.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "game/Canvas/CanvasManager.h"

namespace Content {

using namespace Engine;

void BuildGamePlayScene() {
    World::BuildScope scope(World::Current());
    // The room, the work table with its turntables, the camera rig, the light and the gun.
    const LevelSet set = BuildLevelSet();
    BuildCoreServices();
    // The remote configuration and the tracking facade; the ads facade with the time manager.
    BuildCloudServices();
    BuildAdsServices();
    BuildAudioServices();
    BuildPoolServices();
    Halvek::UIManager::CanvasManager* registry = BuildCanvasManager();
    BuildSceneFlowServices();
    // Reward banners and flying icons over the screens, toasts; kept for the run.
    BuildRewardEffects();
    // The level flow, the home views, the gun's controller and the cleaner on the level set;
    // praise texts pop up on the interface.
    BuildGamePlayLevel(set, registry->transform()->Find("SafeArea"));
}

void RegisterGamePlayScene() {
    RegisterCanvasContent();
    SceneManager::Register("GamePlay", [] { BuildGamePlayScene(); });
}

}  // namespace Content
