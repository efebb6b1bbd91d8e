#pragma once

#include <glm/glm.hpp>

#include "engine/UI/Rect.h"
#include "engine/UI/UiBehaviour.h"
#include "engine/UI/UiMesh.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class Canvas;
class RectTransform;

// Changes the mesh of the graphic on the same object after it is built (shadows, outlines).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(UiMesh& mesh) = 0;
};

// Base of everything an interface draws: a colour, a mesh built in the element's own space and
// cached until something changes, and whether the pointer can hit it. The canvas walks the
// graphics of its tree each frame in hierarchy order (parents before children, earlier siblings
// first) and draws them in that order; the pointer hits the last one drawn under it first.
// Only enabled graphics on active objects are drawn or hit. Subclasses that override OnEnable
// or OnDisable call Graphic's.
class Graphic : public UiBehaviour {
public:
    // Baked into the mesh's vertex colours (straight alpha).
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color);
    // Multiplies the mesh at draw time without rebuilding it (button tints, fades).
    const glm::vec4& tintColor() const { return tint_; }
    void SetTintColor(const glm::vec4& tint) { tint_ = tint; }
    // Whether the pointer can hit this graphic (it then also blocks what is beneath).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this element, nullptr when none.
    Canvas* canvas() const;

    // The texture to draw with; nullptr draws plain colour.
    virtual const Texture* mainTexture() const { return nullptr; }
    // The texture's alpha is coverage and the colour comes from the vertices (glyph atlases).
    virtual bool alphaMask() const { return false; }
    // When true the drawn mesh is shifted so SnapOrigin() lands on a whole screen pixel (text).
    virtual bool pixelSnap() const { return false; }
    virtual glm::vec2 SnapOrigin() const { return glm::vec2(0.0f); }

    // The mesh for a canvas of `scaleFactor`, rebuilt first when it is out of date.
    const UiMesh& GetMesh(float scaleFactor);
    // Asks for the mesh to be rebuilt before it is next drawn.
    void SetVerticesDirty() { dirty_ = true; }
    bool verticesDirty() const { return dirty_; }

    // True when the world point hits this graphic's rect.
    virtual bool Raycast(const glm::vec2& worldPoint) const;

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    // Bounds of the last mesh built, in the element's space.
    const Rect& meshBounds() const { return meshBounds_; }

protected:
    // Fills `mesh` (cleared) in the element's space; the default is the rect in `color()`.
    virtual void OnPopulateMesh(UiMesh& mesh, float scaleFactor);
    // Lets a graphic ask for a rebuild from state it cannot watch (a glyph atlas that grew).
    virtual bool IsMeshStale(float /*scaleFactor*/) const { return false; }

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
    bool dirty_ = true;
    float meshScale_ = 0.0f;
    UiMesh mesh_;
    Rect meshBounds_;
    mutable RectTransform* rectTransform_ = nullptr;
};

}  // namespace Engine::UI
