#include "engine/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screenSize) const {
    if (mode_ == ScaleMode::ConstantPixelSize) {
        return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    }
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const glm::vec2 ratio = screenSize / referenceResolution_;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space makes a half match the geometric mean of the two ratios, so
    // doubling one side and halving the other cancel out.
    const float logWidth = std::log2(ratio.x);
    const float logHeight = std::log2(ratio.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

}  // namespace Engine::UI
