#include "content/home/HomeScreens.h"

#include "content/home/HomeMenuLayout.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "game/Canvas/CanvasPrefAssets.h"

namespace Content {

void RegisterHomeScreens() {
    Engine::Resources::Register<Engine::Prefab>(kHomeMenuPath, MakeHomeMenuTemplate());
}

void AddHomeScreens(Halvek::UIManager::CanvasPrefTable& table) {
    table.Serializers.push_back({"HomeMenu", {eUIType::Menu, kHomeMenuPath}});
}

}  // namespace Content
