/*
 * Finds where to press an interface element by asking the event system what lies on top at
 * candidate points of its rect. Both entry points update the canvases first and then share the
 * same search, which returns the first point whose top object is the element or its descendant.
 * VisiblePressables runs that search over the live selectable controls and keeps those with a
 * result.
 */
#include "app/UiTargets.h"

#include <array>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"

namespace Shinebox {
namespace {

// The upper bounds are exclusive: on a screen 1080 wide, x = 1079.5 passes and x = 1080 does not.
bool OnScreen(const glm::vec2& point) {
    return point.x >= 0.0f && point.y >= 0.0f &&
           point.x < static_cast<float>(Engine::Screen::width()) &&
           point.y < static_cast<float>(Engine::Screen::height());
}

// The element gets a press at `point` when the top element there is it or inside it.
bool ReachesAt(const Engine::Transform* element, const glm::vec2& point) {
    if (!OnScreen(point)) {
        return false;
    }
    const Engine::GameObject* top = Engine::UI::EventSystem::RaycastTop(point);
    return top && (top->transform() == element || top->transform()->IsChildOf(element));
}

std::optional<glm::vec2> PressPointInRect(const Engine::UI::RectTransform& rect) {
    // Corners 0 and 2 are diagonal opposites, so these two alone give the extent.
    const std::array<glm::vec3, 4> corners = rect.GetWorldCorners();
    const glm::vec2 low(corners[0]);
    const glm::vec2 high(corners[2]);
    const glm::vec2 centre = (low + high) * 0.5f;
    if (ReachesAt(&rect, centre)) {
        return centre;
    }
    // A part of the element may be covered (a badge, a neighbour's edge): try inside points.
    constexpr int kSteps = 4;
    // The steps run over 1/4, 2/4 and 3/4 of each side, never the border. A rect from (100, 200)
    // to (300, 280) is tried at its centre (200, 240), then (150, 220), (150, 240) and so on.
    for (int i = 1; i < kSteps; ++i) {
        for (int j = 1; j < kSteps; ++j) {
            const glm::vec2 t(static_cast<float>(i) / kSteps, static_cast<float>(j) / kSteps);
            const glm::vec2 point = low + (high - low) * t;
            if (ReachesAt(&rect, point)) {
                return point;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<glm::vec2> PressPointOf(Engine::GameObject* element) {
    if (!element || !element->activeInHierarchy()) {
        return std::nullopt;
    }
    const auto* rect = dynamic_cast<const Engine::UI::RectTransform*>(element->transform());
    if (!rect) {
        return std::nullopt;
    }
    // The corners are read from the layout, so pending layout changes must be applied before the
    // search.
    Engine::UI::Canvas::ForceUpdateCanvases();
    return PressPointInRect(*rect);
}

std::vector<Pressable> VisiblePressables() {
    std::vector<Pressable> found;
    Engine::UI::Canvas::ForceUpdateCanvases();
    for (Engine::UI::Selectable* control : LiveObjectsOfType<Engine::UI::Selectable>()) {
        if (!control->isActiveAndEnabled() || !control->IsInteractable()) {
            continue;
        }
        const auto* rect =
            dynamic_cast<const Engine::UI::RectTransform*>(control->gameObject()->transform());
        if (!rect) {
            continue;
        }
        // A control covered at every tried point is left out, so each entry holds a usable point.
        if (std::optional<glm::vec2> point = PressPointInRect(*rect)) {
            found.push_back({control, *point});
        }
    }
    return found;
}

}  // namespace Shinebox
