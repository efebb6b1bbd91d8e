/*
 * Limits a group's alpha to 0..1, so 1.5 is stored as 1.
 */
#include "engine/UI/CanvasGroup.h"

#include <algorithm>

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace Engine::UI
