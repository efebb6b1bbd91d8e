/*
 * Turns a text, passed to Show or carried by a ShowToast event, into a pooled toast that then runs
 * by itself. Events are heard only between OnEnable and OnDisable, which bind the same method so
 * that the removal matches the registration.
 */
#include "game/home/ToastMgr.h"

#include <vector>

#include "engine/UI/RectTransform.h"
#include "game/Pooling/PoolingManager.h"
#include "game/core/EventDispatcher.h"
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

void ToastMgr::OnEnable() {
    Halvek::EventDispatcher::RegisterListener(
        Halvek::EventID::ShowToast, Halvek::EventCallback::Bind(this, &ToastMgr::OnShowToast));
}

void ToastMgr::OnDisable() {
    Halvek::EventDispatcher::RemoveListener(
        Halvek::EventID::ShowToast, Halvek::EventCallback::Bind(this, &ToastMgr::OnShowToast));
}

void ToastMgr::OnShowToast(Engine::Component* /*sender*/, const std::any& payload) {
    const std::any* text = &payload;
    // The pointer form of any_cast gives null on another type instead of throwing, so an empty
    // list or an unexpected payload ends without a toast.
    if (const auto* list = std::any_cast<std::vector<std::any>>(&payload); list && !list->empty()) {
        text = &list->front();
    }
    // A string literal put into std::any is held as const char*, not std::string, so it needs the
    // second cast.
    if (const auto* message = std::any_cast<std::string>(text)) {
        Show(*message);
    } else if (const auto* literal = std::any_cast<const char*>(text); literal && *literal) {
        Show(*literal);
    }
}
