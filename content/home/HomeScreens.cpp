/*
 * Puts the home menu and five popups in place in two halves: one function stores a template under
 * each path constant, the other adds table rows that point to the same constants. The path is what
 * joins the halves, so a new screen needs an entry in both.
 */
#include "content/home/HomeScreens.h"

#include "content/home/CollectionScreensLayout.h"
#include "content/home/HomeMenuLayout.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "game/Canvas/CanvasPrefAssets.h"

namespace Content {

// The maker functions run on every call, before the result is handed to Register, so a repeated
// call builds all six templates again.
void RegisterHomeScreens() {
    Engine::Resources::Register<Engine::Prefab>(kHomeMenuPath, MakeHomeMenuTemplate());
    Engine::Resources::Register<Engine::Prefab>(kCollectionPopupPath,
                                                MakeCollectionPopupTemplate());
    Engine::Resources::Register<Engine::Prefab>(kCollectionPickPopupPath,
                                                MakeCollectionPickPopupTemplate());
    Engine::Resources::Register<Engine::Prefab>(kItemCollectionPopupPath,
                                                MakeItemCollectionPopupTemplate());
    Engine::Resources::Register<Engine::Prefab>(kBuySlotPopupPath, MakeBuySlotPopupTemplate());
    Engine::Resources::Register<Engine::Prefab>(kNewRoomPopupPath, MakeNewRoomPopupTemplate());
}

// Rows are appended with no check for duplicates: a second call on the same table leaves twelve
// rows, not six.
void AddHomeScreens(Halvek::UIManager::CanvasPrefTable& table) {
    table.Serializers.push_back({"HomeMenu", {eUIType::Menu, kHomeMenuPath}});
    table.Serializers.push_back({"CollectionPopup", {eUIType::Popup, kCollectionPopupPath}});
    table.Serializers.push_back(
        {"CollectionPickPopup", {eUIType::Popup, kCollectionPickPopupPath}});
    table.Serializers.push_back(
        {"ItemCollectionPopup", {eUIType::Popup, kItemCollectionPopupPath}});
    table.Serializers.push_back({"BuySlotPopup", {eUIType::Popup, kBuySlotPopupPath}});
    table.Serializers.push_back({"NewRoomUnlockPopup", {eUIType::Popup, kNewRoomPopupPath}});
}

}  // namespace Content
