#include "content/scenes/GamePlayScene.h"

#include "content/canvas/CanvasContent.h"
#include "content/home/AuctionHall.h"
#include "content/home/HomeRooms.h"
#include "content/items/ItemTemplates.h"
#include "content/scenes/GamePlayLevel.h"
#include "content/scenes/GiftBoxObject.h"
#include "content/scenes/LevelSet.h"
#include "content/scenes/RunServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Physics.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/gameplay/GameManager.h"

namespace Content {

using namespace Engine;

namespace {

// The triangle trees the level's first physics steps need (the work table's, the platter's of
// the turntable the level's item stands on, and the item's) start building on the physics
// workers before the rest of the scene is built, beside it.
void PrepareFirstTrees() {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    PrepareLevelSetTrees(record && record->bigItem);
    if (record && record->rockType == RockType::None && record->itemWash) {
        Physics::PrepareMeshTree(GetItemAssets(GameData::Instance()->CurrentLevel())->model.mesh);
    }
}

}  // namespace

void BuildGamePlayScene() {
    World::BuildScope scope(World::Current());
    PrepareFirstTrees();
    // The room, the work table with its turntables, the camera rig, the light and the gun.
    const LevelSet set = BuildLevelSet();
    // Built by the splash, or here when GamePlay is the first scene; kept across reloads.
    BuildRunServices();
    Halvek::UIManager::CanvasManager* registry = BuildCanvasManager();
    // The level flow, the home views, the gun's controller and the cleaner on the level set;
    // praise texts pop up on the interface.
    const GamePlayLevel level = BuildGamePlayLevel(set, registry->transform()->Find("SafeArea"));
    // The gift box the gift popup opens, hidden on the work table (its models made when shown).
    BuildGiftBoxObject(set);
    // The collection rooms with their cabinets and decorations, and the home views of them,
    // built a piece a frame after the scene's first second (or by the first view of them).
    DeferHomeRooms(set, *level.homeManager);
    // The auction hall with its auctioneers, and the auction view of it, built by the first
    // auction view.
    DeferAuctionHall(set, *level.homeManager);
}

void RegisterGamePlayScene() {
    RegisterCanvasContent();
    SceneManager::Register("GamePlay", [] { BuildGamePlayScene(); });
}

}  // namespace Content
