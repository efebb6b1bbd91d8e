/*
 * Answers size questions for layout by asking the components of one object. A query scans the
 * active ILayoutElement components for one kind of size on one axis, and the public methods supply
 * the fallback when none has an opinion: zero for min and flexible, the current rect for
 * preferred.
 */
#include "engine/UI/LayoutElement.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {
namespace {

enum class Which { Min, Preferred, Flexible };

float Read(const ILayoutElement& e, Which which, int axis) {
    switch (which) {
        case Which::Min:
            return axis == 0 ? e.minWidth() : e.minHeight();
        case Which::Preferred:
            return axis == 0 ? e.preferredWidth() : e.preferredHeight();
        case Which::Flexible:
            return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    }
    return -1.0f;
}

// The value of the highest-priority element with an opinion (the largest among equals).
bool Opinion(const RectTransform* rect, Which which, int axis, float* value) {
    int bestPriority = -1 << 30;
    bool found = false;
    for (const auto& component : rect->gameObject()->components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element || !component->isActiveAndEnabled()) {
            continue;
        }
        const float v = Read(*element, which, axis);
        // A negative size means no opinion, while 0 is a real answer and can win.
        if (v < 0.0f) {
            continue;
        }
        const int priority = element->layoutPriority();
        // A size of 50 at priority 1 beats 80 at priority 0; at equal priority the result is 80.
        if (!found || priority > bestPriority) {
            *value = v;
            bestPriority = priority;
            found = true;
        } else if (priority == bestPriority) {
            *value = std::max(*value, v);
        }
    }
    return found;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    float value = 0.0f;
    return Opinion(rect, Which::Min, axis, &value) ? value : 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float value = 0.0f;
    if (!Opinion(rect, Which::Preferred, axis, &value)) {
        value = rect->rect().size()[axis];
    }
    // The minimum also bounds the fallback: a preferred 40 with a minimum of 60 gives 60.
    return std::max(value, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    float value = 0.0f;
    return Opinion(rect, Which::Flexible, axis, &value) ? value : 0.0f;
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    for (const LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>()) {
        // One active element with the flag is enough; a disabled one has no say.
        if (e->isActiveAndEnabled() && e->ignoreLayout) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine::UI
