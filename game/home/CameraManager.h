#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/core/SingletonComponent.h"

namespace Engine {
class GameObject;
}

// The scene camera's manager. Its static pointer test tells every touch handler whether the
// finger is on the interface, before it acts on the 3D scene.
class CameraManager : public Halvek::SingletonComponent<CameraManager> {
public:
    // The layer named LayerName::UI. The game's interface objects must be put on it to count
    // as interface here (interface elements on other layers, such as previews, do not).
    static constexpr int UILayer = 5;

    // True when an interface element the event system finds under the current pointer position
    // (the mouse, or finger 0) lies on UILayer.
    static bool IsPointerOverUIElement();
    // The same test for a list of hit elements (top first), for callers with their own hits.
    static bool AnyOnUILayer(const std::vector<Engine::GameObject*>& hits);
};
