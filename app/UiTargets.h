#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class GameObject;
namespace UI {
class Selectable;
}
}  // namespace Engine

namespace Shinebox {

// Where a bot presses to reach an interface element, as a player would: a point of its rect on
// screen where the event system's top element is the element itself or a part of it (so an
// overlay or a popup over it would be pressed instead, and is not mistaken for it). Screen
// pixels, origin bottom-left. Looks at the centre first, then at a grid of points inside the
// rect. nullopt when the element is inactive, has no rect, or is covered everywhere.
std::optional<glm::vec2> PressPointOf(Engine::GameObject* element);

// Every active, interactable control (button, toggle, slider...) of the current world that can
// be pressed now, with its press point.
struct Pressable {
    Engine::UI::Selectable* control = nullptr;
    glm::vec2 point{0.0f};
};
std::vector<Pressable> VisiblePressables();

}  // namespace Shinebox
