/*
 * Converts the screen's safe area into the parent's local space, then into fractions of the
 * parent's rect used as anchors. Without a RectTransform parent, a successful conversion or a
 * parent of positive size, the element's layout stays as it was.
 */
#include "engine/UI/SafeArea.h"

#include "engine/Platform/Screen.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void SafeArea::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    auto* parent = self ? dynamic_cast<RectTransform*>(self->parent()) : nullptr;
    if (!parent) {
        return;
    }
    const PixelRect safe = Screen::safeArea();
    glm::vec2 lo, hi;
    if (!parent->WorldToLocal({safe.x, safe.y}, &lo) ||
        !parent->WorldToLocal({safe.xMax(), safe.yMax()}, &hi)) {
        return;
    }
    const Rect r = parent->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    const glm::vec2 min = (lo - r.min()) / r.size();
    const glm::vec2 max = (hi - r.min()) / r.size();
    // Both anchors share min.y here and the offsets stay untouched, so the element keeps its own
    // height.
    if (fit == Fit::BottomEdge) {
        self->SetAnchors(min, {max.x, min.y});
        return;
    }
    self->SetAnchors(min, max);
    self->SetOffsetMin(glm::vec2(0.0f));
    self->SetOffsetMax(glm::vec2(0.0f));
}

}  // namespace Engine::UI
