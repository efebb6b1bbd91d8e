#pragma once

#include <cstddef>
#include <vector>

#include "engine/Core/World.h"
#include "engine/UI/Rect.h"

namespace Engine::UI {

class Canvas;
class Graphic;

// One graphic as the canvases will draw it, with what its parents impose.
struct DrawEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas whose list it is drawn in
    float alpha = 1.0f;        // product of the canvas groups above
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

// Keeps the canvases of a world laid out and draws them: in its Render hook it builds one
// UiDrawList per canvas that draws its own list and submits them to the UiDrawQueue in draw
// order. Added to the world by the first Canvas that wakes. Main thread only.
class CanvasSystem : public WorldSystem {
public:
    // The system of the current world, added when missing.
    static CanvasSystem& Get();

    // Before the renderer (and before the event system, which shares this order but is added
    // later).
    int order() const override { return -100; }
    void Render() override;
    void EndFrame() override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Scales and sizes the root canvases to the screen, then runs the layout controllers.
    void UpdateLayout();
    // Canvases that draw their own list, bottom first.
    std::vector<Canvas*> DrawOrder() const;
    // Every drawn graphic, bottom first (the order the pointer tests in reverse).
    void CollectGraphics(std::vector<DrawEntry>& out) const;

    // Graphics drawn and culled by masks in the last Render.
    std::size_t drawnCount() const { return drawn_; }
    std::size_t culledCount() const { return culled_; }

private:
    void BuildList(Canvas* canvas, const std::vector<DrawEntry>& entries, std::size_t begin,
                   std::size_t end);

    std::vector<Canvas*> canvases_;
    std::vector<DrawEntry> entries_;
    std::size_t drawn_ = 0;
    std::size_t culled_ = 0;
};

}  // namespace Engine::UI
