#include "game/home/ToastMgr.h"

#include "engine/UI/RectTransform.h"
#include "game/Pooling/PoolingManager.h"
#include "game/home/ToastDisplayItemController.h"

void ToastMgr::Show(const std::string& text) {
    using Halvek::ObjectPool::PoolingManager;
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) {
        return;
    }
    auto* toast = pools->GetObject<ToastDisplayItemController>(
        Halvek::ObjectPool::ePrefabPool::ToastDisplayItem, posSpawnToast.Get());
    if (toast) {
        toast->ShowToast(text);
    }
}
