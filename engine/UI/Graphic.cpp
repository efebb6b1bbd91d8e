/*
 * Keeps a cached mesh for one drawn element and rebuilds it on demand. Changes mark the mesh
 * dirty, and the work waits until GetMesh is called, so several changes between two calls share
 * one rebuild. A rebuild lets the subclass fill the mesh, hands it to the enabled modifiers on the
 * object and then measures the result.
 */
#include "engine/UI/Graphic.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void Graphic::SetColor(const glm::vec4& color) {
    if (color_ != color) {
        color_ = color;
        SetVerticesDirty();
    }
}

RectTransform* Graphic::rectTransform() const {
    // A component's transform never changes, so the cast is done once.
    if (!rectTransform_) {
        rectTransform_ = dynamic_cast<RectTransform*>(transform());
    }
    return rectTransform_;
}

Canvas* Graphic::canvas() const {
    for (const GameObject* object = gameObject(); object; object = object->parentObject()) {
        if (Canvas* found = object->GetComponent<Canvas>(); found && found->enabled()) {
            return found;
        }
    }
    return nullptr;
}

const UiMesh& Graphic::GetMesh(float scaleFactor) {
    // Besides the dirty flag, a new scale factor or the subclass's own check forces a rebuild.
    // Modifiers run in component order, so a later one works on what an earlier one added.
    if (dirty_ || meshScale_ != scaleFactor || IsMeshStale(scaleFactor)) {
        mesh_.Clear();
        OnPopulateMesh(mesh_, scaleFactor);
        for (const auto& component : gameObject()->components()) {
            if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get());
                modifier && component->enabled()) {
                modifier->ModifyMesh(mesh_);
            }
        }
        dirty_ = false;
        meshScale_ = scaleFactor;
        glm::vec2 lo(0.0f), hi(0.0f);
        if (!mesh_.vertices.empty()) {
            // Starting from a real vertex keeps the origin out of the bounds: vertices from 10 to
            // 20 give 10 to 20, not 0 to 20.
            lo = hi = mesh_.vertices.front().position;
            for (const UiVertex& v : mesh_.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
        }
        meshBounds_ = Rect::MinMax(lo, hi);
    }
    return mesh_;
}

bool Graphic::Raycast(const glm::vec2& worldPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(worldPoint);
}

void Graphic::OnPopulateMesh(UiMesh& mesh, float /*scaleFactor*/) {
    if (const RectTransform* rt = rectTransform()) {
        const Rect& r = rt->rect();
        mesh.AddQuad(r.min(), r.max(), glm::vec2(0.0f), glm::vec2(1.0f), color_);
    }
}

}  // namespace Engine::UI
