#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/Testing/TestWorld.h"

namespace Engine {
class GameObject;
}

namespace Engine::Testing {

// Finds an object by its path of names from a root object ("Canvas/Panel/PlayButton"): the
// first root named by the first part (active scene, then persistent), then the children named
// by the rest. Throws std::runtime_error naming the part that is missing.
GameObject* FindByPath(std::string_view path);

// The centre of an interface element's rect in screen pixels (after bringing the layout up to
// date). Throws std::runtime_error when the object has no RectTransform.
glm::vec2 ScreenCenterOf(GameObject* element);

// Presses the pointer at the centre of the element at `path` through Input, steps a frame,
// releases it there and steps another. The element must be active (std::runtime_error
// otherwise); whatever is drawn on top of it gets the press, as for a player.
void Click(TestWorld& world, std::string_view path, int fingerId = 0);
void Click(TestWorld& world, GameObject* element, int fingerId = 0);
// The same at a screen point.
void ClickAt(TestWorld& world, const glm::vec2& point, int fingerId = 0);

// Presses at `from`, moves to `to` in `frames` even steps (a frame each), and releases there
// unless `release` is false.
void Drag(TestWorld& world, const glm::vec2& from, const glm::vec2& to, int frames = 10,
          int fingerId = 0, bool release = true);

}  // namespace Engine::Testing
