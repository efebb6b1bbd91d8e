/*
 * Gathers the objects hit under the current pointer position and passes them to the layer scan
 * that callers can also run on their own hits.
 */
#include "game/home/CameraManager.h"

#include "engine/Core/GameObject.h"
#include "engine/Platform/Input.h"
#include "engine/UI/EventSystem.h"

bool CameraManager::IsPointerOverUIElement() {
    std::vector<Engine::GameObject*> hits;
    for (const Engine::UI::UiRaycastResult& hit :
         Engine::UI::EventSystem::RaycastAll(Engine::Input::mousePosition())) {
        hits.push_back(hit.gameObject);
    }
    return AnyOnUILayer(hits);
}

bool CameraManager::AnyOnUILayer(const std::vector<Engine::GameObject*>& hits) {
    for (const Engine::GameObject* hit : hits) {
        // Null entries are skipped, and an empty list gives false.
        if (hit && hit->layer() == UILayer) {
            return true;
        }
    }
    return false;
}
