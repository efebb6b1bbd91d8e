#pragma once

#include <cstdint>
#include <string>

#include "engine/Render/UiDrawList.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

class RectTransform;

enum class RenderMode {
    // Drawn over everything else, in screen pixels.
    ScreenSpaceOverlay,
    // Laid out like an overlay, drawn over the 3D scene but under every overlay canvas.
    ScreenSpaceCamera,
};

// The root of a tree of interface elements. A root canvas (no enabled Canvas above it) covers
// the screen: its RectTransform is set each frame to the screen size divided by `scaleFactor`,
// so its elements are laid out in canvas units and drawn in screen pixels. Its geometry is
// built into one UiDrawList per frame and drawn in order of render mode, sorting layer, then
// sorting order (ties: hierarchy order). A nested canvas draws as part of its parent unless it
// overrides sorting, in which case it gets its own list and its own place in that order (popups
// use this to sit on top). Needs a RectTransform.
class Canvas : public UiBehaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) {
        renderMode_ = mode;
        MarkStructureChanged();
    }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        sortingOrder_ = order;
        MarkStructureChanged();
    }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) {
        sortingLayerName_ = std::move(name);
        MarkStructureChanged();
    }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool override) {
        overrideSorting_ = override;
        MarkStructureChanged();
    }

    // Screen pixels per canvas unit. A root canvas has its own (a CanvasScaler sets it);
    // a nested canvas reports its root's.
    float scaleFactor() const;
    void SetScaleFactor(float scale);

    bool isRootCanvas() const;
    // The top enabled canvas of this canvas's tree (itself when it is a root).
    Canvas* rootCanvas() const;
    // True for a root, or a nested canvas that overrides sorting: it draws its own list.
    bool drawsOwnList() const { return isRootCanvas() || overrideSorting_; }
    // The draw order key of this canvas's list (meaningful when drawsOwnList()).
    std::int64_t sortKey() const;

    RectTransform* rectTransform() const;

    // The geometry built for this canvas in the last frame (empty unless drawsOwnList()).
    const UiDrawList& drawList() const { return drawList_; }

    // Brings every canvas's size, scale and layout up to date now (normally done each frame
    // before pointer events and before drawing).
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasSystem;
    // Fits a root canvas's RectTransform to the screen.
    void FitToScreen(int screenWidth, int screenHeight);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    UiDrawList drawList_;
};

}  // namespace Engine::UI
