#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Transform;
}

namespace Halvek::ObjectPool {
class PoolingManager;
struct PoolAsset;
struct PoolingTable;
enum class ePrefabPool : std::int32_t;
}  // namespace Halvek::ObjectPool

namespace Content {

// The Resources path of a name's template ("Pooling/Bubble").
std::string PoolTemplatePath(Halvek::ObjectPool::ePrefabPool name);

// Registers a template for every ePrefabPool value but None and the "PoolingTable" naming them
// (idempotent). Interface templates (reward banner and icon, toast, praise texts) have a
// RectTransform root and are meant to be handed out under a canvas.
void RegisterPoolResources();

std::shared_ptr<Halvek::ObjectPool::PoolingTable> MakePoolingTable();
// The pre-warmed names: everything spawned in numbers during play. Rocks and eggs (one per
// level, heavy meshes) come from the table on first use.
std::shared_ptr<Halvek::ObjectPool::PoolAsset> MakePoolAsset();

// Adds a "PoolingManager" object with the asset to the scene being built (registers the
// resources first). Its holders and pre-warmed instances are made when it wakes.
Halvek::ObjectPool::PoolingManager* BuildPoolServices(Engine::Transform* parent = nullptr);

}  // namespace Content
