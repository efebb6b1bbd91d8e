#include "app/QaHome.h"

#include "engine/Core/Delegate.h"
#include "engine/Core/Log.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/home/CollectionPickPopup.h"
#include "game/home/HomeManager.h"

namespace Shinebox {
namespace {

using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::UIArgs;

// The first collected item's record (the first level's without one).
const ItemCollectionInfo* ShownItem() {
    GameConfig* config = GameConfig::TryInstance();
    if (!config || !config->itemCollectionData ||
        config->itemCollectionData->listItemCollection.empty()) {
        return nullptr;
    }
    const auto& records = config->itemCollectionData->listItemCollection;
    const GameData* data = GameData::TryInstance();
    int id = data && !data->ListItemCollectedID().empty() ? data->ListItemCollectedID().front() : 0;
    if (id < 0 || static_cast<std::size_t>(id) >= records.size()) {
        id = 0;
    }
    return &records[static_cast<std::size_t>(id)];
}

// The current room on `view`, the collection screen over it (browsing, or after a won level
// on the cabinets), then `then` on top when given.
bool OverRoom(CanvasManager& registry, CamPosType view, eUIName then, UIArgs args = {}) {
    HomeManager* home = HomeManager::TryInstance();
    if (!home) {
        return false;
    }
    registry.Pop(eUIType::Menu);
    home->CamSetup(view);
    Engine::Log::Info("QA: the collection over the {} view",
                      view == CamPosType::Decor ? "room" : "cabinets");
    if (!registry.Push(eUIName::CollectionPopup, {view == CamPosType::Collection})) {
        return false;
    }
    return then == eUIName::None || registry.Push(then, args) != nullptr;
}

}  // namespace

void AddHomeQaArguments(std::map<std::string, std::function<UIArgs()>, std::less<>>& table) {
    table.emplace("HomeMenu", [] { return UIArgs{true}; });
    table.emplace("NewRoomUnlockPopup", [] { return UIArgs{Engine::Action([] {})}; });
}

void AddHomeQaViews(
    std::map<std::string, std::function<bool(CanvasManager&)>, std::less<>>& views) {
    views.emplace("CollectionPopup", [](CanvasManager& registry) {
        return OverRoom(registry, CamPosType::Decor, eUIName::None);
    });
    views.emplace("CollectionCabinets", [](CanvasManager& registry) {
        return OverRoom(registry, CamPosType::Collection, eUIName::None);
    });
    views.emplace("CollectionPickPopup", [](CanvasManager& registry) {
        return OverRoom(registry, CamPosType::Decor, eUIName::CollectionPickPopup);
    });
    // The picker on the second room's page (locked until that room opens).
    views.emplace("CollectionPickPopupModern", [](CanvasManager& registry) {
        if (!OverRoom(registry, CamPosType::Decor, eUIName::CollectionPickPopup)) {
            return false;
        }
        if (CollectionPickPopup* picker = CollectionPickPopup::TryInstance()) {
            picker->SetRoomPage(2);  // the pager glides there at the end of the frame
        }
        return true;
    });
    views.emplace("ItemCollectionPopup", [](CanvasManager& registry) {
        return OverRoom(registry, CamPosType::Collection, eUIName::ItemCollectionPopup,
                        {ShownItem()});
    });
    views.emplace("BuySlotPopup", [](CanvasManager& registry) {
        return OverRoom(registry, CamPosType::Collection, eUIName::BuySlotPopup);
    });
    // The offer of another row for cabinet 0 (its more-slots button).
    views.emplace("BuySlotPopupRow", [](CanvasManager& registry) {
        return OverRoom(registry, CamPosType::Collection, eUIName::BuySlotPopup, {0});
    });
}

}  // namespace Shinebox
