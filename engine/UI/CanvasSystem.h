#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Core/World.h"
#include "engine/UI/Rect.h"

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class ILayoutController;
class RectMask;
class RectTransform;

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
// order. What the trees hold (graphics in order, the groups and masks above them, the layout
// controllers, the canvases' order) is cached until the hierarchy changes or an interface
// component is enabled or disabled; values (alphas, rects, colours) are read every frame.
// Added to the world by the first Canvas that wakes. Main thread only.
class CanvasSystem : public WorldSystem {
public:
    // The system of `world` (or of the current world), added when missing.
    static CanvasSystem& Of(World& world);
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

    // Times the cached view of the trees was rebuilt.
    std::size_t rebuildCount() const { return rebuilds_; }

private:
    // A canvas group or mask and the node above it; graphics point at the innermost one.
    struct Node {
        int parent = -1;
        const CanvasGroup* group = nullptr;
        const RectTransform* mask = nullptr;
    };
    struct Cached {
        Graphic* graphic;
        Canvas* canvas;
        int node;
    };
    struct LayoutRoot {
        Canvas* canvas;
        const CanvasScaler* scaler;
        std::vector<ILayoutController*> controllers;  // parents first
    };
    struct NodeState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;
    };

    // Rebuilds the cache when the hierarchy or the interface components changed.
    void Refresh() const;
    void CollectUnit(Canvas* unit) const;
    void CollectObject(GameObject* object, int node, Canvas* unit, bool unitRoot) const;
    int AddNodesOf(const GameObject* object, int node, bool withMask) const;
    void BuildList(Canvas* canvas, const std::vector<DrawEntry>& entries, std::size_t begin,
                   std::size_t end);

    std::vector<Canvas*> canvases_;
    std::vector<DrawEntry> entries_;
    std::size_t drawn_ = 0;
    std::size_t culled_ = 0;

    mutable std::uint64_t cachedHierarchy_ = ~0ull;
    mutable std::uint64_t cachedStructure_ = ~0ull;
    mutable std::vector<Canvas*> order_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<Cached> cached_;
    mutable std::vector<LayoutRoot> layoutRoots_;
    mutable std::vector<NodeState> states_;
    mutable std::size_t rebuilds_ = 0;
};

}  // namespace Engine::UI
