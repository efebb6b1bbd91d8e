#include "game/home/CameraManager.h"

#include "engine/Core/GameObject.h"
#include "engine/Platform/Input.h"

namespace {

// Every interface element under a screen point, top first. The interface toolkit's event system
// answers this once it is part of the engine; until then no element is ever hit.
std::vector<Engine::GameObject*> InterfaceElementsAt(glm::vec2 /*screenPoint*/) {
    return {};
}

}  // namespace

bool CameraManager::IsPointerOverUIElement() {
    return AnyOnUILayer(InterfaceElementsAt(Engine::Input::mousePosition()));
}

bool CameraManager::AnyOnUILayer(const std::vector<Engine::GameObject*>& hits) {
    for (const Engine::GameObject* hit : hits) {
        if (hit && hit->layer() == UILayer) {
            return true;
        }
    }
    return false;
}
