#include "content/config/CoreServices.h"

#include "content/config/Catalogues.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/config/LanguageManager.h"

namespace Content {

void BuildCoreServices(Engine::Transform* parent) {
    // Wired before Awake, as an editor would have saved them.
    Engine::World::BuildScope scope(Engine::World::Current());
    auto* config = Engine::GameObject::Create("GameConfig", parent)->AddComponent<GameConfig>();
    config->itemResourceData = RewardIconCatalogue();
    config->languageResources = LanguageCatalogue();
    config->itemCollectionData = LevelCatalogue();
    config->gunResourceData = GunSkinCatalogue();
    config->knifeResourceData = KnifeSkinCatalogue();
    config->hammerResourceData = HammerSkinCatalogue();
    Engine::GameObject::Create("GameData", parent)->AddComponent<GameData>();
    // After the player data: it applies the saved language.
    Engine::GameObject::Create("LanguageManager", parent)->AddComponent<LanguageManager>();
}

}  // namespace Content
