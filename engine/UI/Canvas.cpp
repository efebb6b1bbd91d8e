/*
 * Works out where a canvas stands in its tree and in the draw order, and registers it with the
 * canvas system while it is enabled. Root, scale and sort queries walk up the parent objects on
 * each call and cache nothing, so reparenting or disabling a canvas shows in the next query.
 */
#include "engine/UI/Canvas.h"

#include <algorithm>
#include <limits>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/CanvasSystem.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SortingLayers.h"

namespace Engine::UI {

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float scale) {
    // Zero, negative and NaN all fall back to 1, since FitToScreen divides by this value.
    scaleFactor_ = scale > 0.0f ? scale : 1.0f;
}

// Climbs to the very top instead of stopping at the first hit, so the last enabled canvas found
// wins. Disabled ones are passed over, and without an enabled one above, the canvas is its own
// root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* object = gameObject()->parentObject(); object;
         object = object->parentObject()) {
        if (Canvas* above = object->GetComponent<Canvas>(); above && above->enabled()) {
            root = above;
        }
    }
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

std::int64_t Canvas::sortKey() const {
    const Canvas* unit = this;
    if (!drawsOwnList()) {
        // Walk up to the canvas whose list this one is drawn in.
        for (const GameObject* object = gameObject()->parentObject(); object;
             object = object->parentObject()) {
            if (const Canvas* above = object->GetComponent<Canvas>();
                above && above->enabled() && above->drawsOwnList()) {
                unit = above;
                break;
            }
        }
    }
    // The mode comes from the root, so overriding sorting cannot lift a nested canvas out of a
    // camera-space tree above the overlays.
    const bool overlay = rootCanvas()->renderMode_ == RenderMode::ScreenSpaceOverlay;
    // The clamp keeps the layer in bits 32 to 39, so it cannot spill into the overlay flag at bit
    // 40.
    const std::int64_t layer = std::clamp(SortingLayers::IndexOf(unit->sortingLayerName_), 0, 255);
    // Shifts the signed order into 0 to 2^32 - 1 so that negative orders sort first without
    // borrowing from the layer bits: -1 becomes 2147483647 and 0 becomes 2147483648.
    const std::int64_t order =
        static_cast<std::int64_t>(unit->sortingOrder_) - std::numeric_limits<std::int32_t>::min();
    return (static_cast<std::int64_t>(overlay) << 40) | (layer << 32) | order;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::ForceUpdateCanvases() {
    CanvasSystem::Get().UpdateLayout();
}

void Canvas::Awake() {
    if (!rectTransform()) {
        Log::Error("Canvas on '{}' needs a RectTransform; it will not be drawn", name());
    }
    CanvasSystem::Get();
    EventSystem::Get();
}

void Canvas::OnEnable() {
    UiBehaviour::OnEnable();
    if (rectTransform()) {
        CanvasSystem::Get().Register(this);
    }
}

void Canvas::OnDisable() {
    UiBehaviour::OnDisable();
    CanvasSystem::Get().Unregister(this);
    // Drops the last geometry so that drawList() is empty while the canvas is disabled.
    drawList_.Clear();
}

// Needs a RectTransform, which is used here unchecked. For a 1920 × 1080 screen at scale 2 the
// size becomes 960 × 540 units, centred at (960, 540), and the local scale of 2 brings it back to
// full screen pixels.
void Canvas::FitToScreen(int screenWidth, int screenHeight) {
    RectTransform* rt = rectTransform();
    const glm::vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(screen / scaleFactor_);
    rt->SetAnchoredPosition(screen * 0.5f);
    const glm::vec3 scale(scaleFactor_, scaleFactor_, 1.0f);
    if (rt->localScale() != scale) {
        rt->SetLocalScale(scale);
    }
}

}  // namespace Engine::UI
