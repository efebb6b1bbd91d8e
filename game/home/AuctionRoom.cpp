/*
 * Rebuilds the hall's contents on each enable from the current level index and level record. The
 * old relic goes first, then one of the two auctioneers is switched on, and last a fresh model is
 * placed under the podium, so a missing model still leaves the right auctioneer showing.
 */
#include "game/home/AuctionRoom.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/gameplay/GameManager.h"
#include "game/home/GirlAuctionController.h"

namespace {

// Recurses through the children because setting a layer on the root alone would leave the model's
// parts on their own layers.
void SetLayerDeep(Engine::GameObject* object, int layer) {
    object->SetLayer(layer);
    for (int i = 0; i < object->childObjectCount(); ++i) {
        SetLayerDeep(object->childObject(i), layer);
    }
}

}  // namespace

void AuctionRoom::OnEnable() {
    if (Engine::GameObject* previous = item_.Get()) {
        Engine::World::Current().Destroy(previous);
    }
    // Cleared before the early return below, so item() reports none when this level has no model.
    item_ = nullptr;
    const GameData* data = GameData::TryInstance();
    const int level = data ? data->CurrentLevel() : 0;
    if (GirlAuctionController* first = girlNoel.Get()) {
        first->gameObject()->SetActive(level < kSecondAuctioneerLevel);
    }
    if (GirlAuctionController* second = girlSecond.Get()) {
        second->gameObject()->SetActive(level >= kSecondAuctioneerLevel);
    }
    Engine::Transform* podium = itemPos.Get();
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    if (!podium || !record || !record->itemAuctionUI) {
        Engine::Log::Warning("AuctionRoom: no relic to put on the podium for this level");
        return;
    }
    Engine::GameObject* copy = Engine::Instantiate(*record->itemAuctionUI, podium);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    SetLayerDeep(copy, podium->gameObject()->layer());
    item_ = copy;
}
