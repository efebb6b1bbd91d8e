#pragma once

#include <memory>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/PoolingManager.h"
#include "game/gameplay/BubbleController.h"

namespace TestBubbles {

// A pooled bubble as the scene's template makes it: a trigger on the bubble layer and a ball
// whose material all instances start from (`look`).
inline void BuildBubble(Engine::GameObject& root, const std::shared_ptr<Engine::Material>& look) {
    root.SetLayer(BubbleController::kLayer);
    auto* trigger = root.AddComponent<Engine::SphereCollider>();
    trigger->SetRadius(0.06f);
    trigger->SetIsTrigger(true);
    Engine::GameObject* visual = Engine::GameObject::Create("bubble", root.transform());
    auto* renderer = visual->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(look);
    auto* controller = root.AddComponent<BubbleController>();
    controller->meshRenderer = renderer;
    controller->bubble = visual;
}

// A pooling manager whose only name is Bubble, with `amount` instances made at start.
inline Halvek::ObjectPool::PoolingManager* MakeBubblePool(
    int amount, std::shared_ptr<Engine::Material> look =
                    std::make_shared<Engine::Material>(Engine::MaterialKind::Transparent)) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = "Bubble";
    prefab->build = [look](Engine::GameObject& root) { BuildBubble(root, look); };
    auto asset = std::make_shared<Halvek::ObjectPool::PoolAsset>();
    Halvek::ObjectPool::PoolAssetItem entry;
    entry.key = Halvek::ObjectPool::ePrefabPool::Bubble;
    entry.ListPooling.push_back(prefab);
    entry.amount = amount;
    asset->poolAsset.push_back(entry);
    Engine::World::BuildScope scope(Engine::World::Current());
    auto* pool = Engine::GameObject::Create("PoolingManager")
                     ->AddComponent<Halvek::ObjectPool::PoolingManager>();
    pool->Serializers = asset;
    return pool;
}

}  // namespace TestBubbles
