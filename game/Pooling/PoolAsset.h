#pragma once

#include <string>
#include <vector>

#include "engine/Core/Prefab.h"
#include "game/Pooling/ePrefabPool.h"

namespace Halvek::ObjectPool {

// A template is a prefab whose root carries a BasePooling-derived component; its root's pose as
// built is the template's pose.
using PoolTemplate = Engine::PrefabRef;

struct PoolAssetItem {
    std::string _key = "None";  // a label for the editor; not read
    ePrefabPool key = ePrefabPool::None;
    std::vector<PoolTemplate> ListPooling;
    int amount = 10;  // instances made per template at start
};

// The names registered and pre-warmed when the manager is created; the first item of a name wins.
struct PoolAsset {
    std::vector<PoolAssetItem> poolAsset;
};

struct ItemPooling {
    std::vector<std::string> resourcePaths;  // Resources paths of Prefab assets, by template index
};

struct PoolSerializer {
    std::string key;  // the name of an ePrefabPool value
    ObjectPool::ItemPooling ItemPooling;
};

// The built-in table of every name, loaded on a miss from Resources at kResourcePath.
struct PoolingTable {
    static constexpr const char* kResourcePath = "PoolingTable";
    std::vector<PoolSerializer> Serializers;
};

}  // namespace Halvek::ObjectPool
