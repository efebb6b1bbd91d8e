/*
 * Builds the services of the run under one root object, or finds the root that already exists, and
 * hands back pointers into it. The handles are looked up by child name each time instead of being
 * stored, so the first call and later ones go through the same lookup.
 */
#include "content/scenes/RunServices.h"

#include "content/ads/AdsContent.h"
#include "content/audio/AudioServices.h"
#include "content/canvas/SceneFlowContent.h"
#include "content/config/CoreServices.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/pooling/PoolServices.h"
#include "content/promotion/PromotionContent.h"
#include "content/remote/RemoteDefaults.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasManager.h"
#include "game/core/DontDestroy.h"

namespace Content {
namespace {

using namespace Engine;

// Between the scene's screens (0) and the ads and the transition overlay (1000).
constexpr int kPersistentLayerSortingOrder = 500;

// The names must match those given in BuildRunServices. A missing canvas leaves persistentLayer
// null. The cast holds because "Layer" is created with a RectTransform as its transform.
RunServices HandlesOf(GameObject* root) {
    RunServices services;
    services.root = root;
    services.ads = root->transform()->Find("Ads");
    if (Transform* canvas = root->transform()->Find("PersistentCanvas")) {
        services.persistentLayer = static_cast<UI::RectTransform*>(canvas->Find("Layer"));
    }
    return services;
}

}  // namespace

RunServices BuildRunServices() {
    World& world = World::Current();
    // The root is found by its keeper; one already built (awake or still in this build) serves.
    if (DontDestroy* keeper = DontDestroy::TryInstance()) {
        return HandlesOf(keeper->gameObject());
    }
    // Reached when no keeper has registered itself yet. The name and the component must both
    // match, and a root already being destroyed is passed over so that a fresh one gets built.
    for (GameObject* object : world.AllGameObjects()) {
        if (object->name() == "RunServices" && object->GetComponent<DontDestroy>() &&
            !object->isDestroying()) {
            return HandlesOf(object);
        }
    }

    // Opened only after both searches have failed, so a call that finds an existing root creates
    // nothing.
    World::BuildScope scope(world);
    GameObject* root = GameObject::Create("RunServices");
    root->AddComponent<DontDestroy>();
    Transform* parent = root->transform();
    BuildCoreServices(parent);
    BuildCloudServices(parent);
    // The ads services get a parent of their own, which is the transform returned as `ads`.
    Transform* ads = GameObject::Create("Ads", parent)->transform();
    BuildAdsServices(ads);
    BuildPromotionServices(parent);
    BuildAudioServices(parent);
    BuildPoolServices(parent);
    BuildSceneFlowServices(parent);
    // Reward banners and flying icons over the screens, toasts (a root that keeps itself).
    BuildRewardEffects();

    GameObject* canvas = UI::UiFactory::CreateCanvas("PersistentCanvas", {1080, 1920}, 0.0f,
                                                     kPersistentLayerSortingOrder);
    canvas->transform()->SetParent(parent, false);
    GameObject* layer = GameObject::Create<UI::RectTransform>("Layer", canvas->transform());
    Halvek::UIManager::CanvasManager::SetFullRect(layer);
    return HandlesOf(root);
}

}  // namespace Content
