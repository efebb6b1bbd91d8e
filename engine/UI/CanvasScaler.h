#pragma once

#include <glm/glm.hpp>

#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

enum class ScaleMode {
    // One canvas unit is `scaleFactor` screen pixels whatever the screen.
    ConstantPixelSize,
    // The canvas scales so the reference resolution fits the screen as the match mode says.
    ScaleWithScreenSize,
};

enum class ScreenMatchMode {
    // Blend between matching the width (0) and the height (1), on a logarithmic scale.
    MatchWidthOrHeight,
    // Grow the canvas so the whole reference resolution is visible.
    Expand,
    // Shrink the canvas so it never exceeds the screen on either axis.
    Shrink,
};

// Sets the scale factor of the root Canvas on its object each frame from the screen size.
class CanvasScaler : public UiBehaviour {
public:
    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    const glm::vec2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const glm::vec2& resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // Used by ConstantPixelSize.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scale) { scaleFactor_ = scale; }

    // The scale factor these settings give for a screen of `screenSize` pixels.
    float ComputeScaleFactor(const glm::vec2& screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{540.0f, 960.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

}  // namespace Engine::UI
