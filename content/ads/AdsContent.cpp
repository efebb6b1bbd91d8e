#include "content/ads/AdsContent.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Serialization/Json.h"
#include "game/Canvas/TimeManager.h"
#include "game/ads/API.h"
#include "game/ads/AdsFake.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HalvekSettings.h"

namespace Content {

std::shared_ptr<const HalvekSettings> LoadHalvekSettings() {
    try {
        return std::make_shared<const HalvekSettings>(
            Engine::Json::FromJson<HalvekSettings>(HalvekSettingsText()));
    } catch (const Engine::Json::Error& e) {
        Engine::Log::Error("HalvekSettings.json is not usable: {}", e.what());
        return std::make_shared<const HalvekSettings>();
    }
}

void RegisterAdsContent() {
    Engine::Resources::RegisterLazy<HalvekSettings>(HalvekSettings::kResourcePath, [] {
        return std::const_pointer_cast<HalvekSettings>(LoadHalvekSettings());
    });
    // The simulated ads: what they show is held by AdsFake; the panels' look comes with the
    // interface toolkit.
    for (const char* name : {"FullScreenAdsFake", "BannerAdsFake"}) {
        Engine::Resources::Register(
            name, std::make_shared<Engine::Prefab>(Engine::Prefab{
                      name, [](Engine::GameObject& root) { root.AddComponent<AdsFake>(); }, {}}));
    }
}

void BuildAdsServices(Engine::Transform* parent) {
    Engine::World::BuildScope scope(Engine::World::Current());
    Engine::GameObject* root = Engine::GameObject::Create("API", parent);
    Engine::GameObject::Create("AdsCanvas", root->transform());  // first child: the ads' parent
    Engine::GameObject* loading = Engine::GameObject::Create("Loading", root->transform());
    loading->SetActive(false);
    auto* adapter = Engine::GameObject::Create("AdsManager", parent)->AddComponent<AdsManager>();
    API* api = root->AddComponent<API>();
    api->loadingObj = loading;
    api->adsManager = adapter;
    Engine::GameObject::Create("TimeManager", parent)->AddComponent<TimeManager>();
}

}  // namespace Content
