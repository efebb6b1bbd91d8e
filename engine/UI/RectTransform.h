#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/Core/Transform.h"
#include "engine/UI/Rect.h"

namespace Engine::UI {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Bottom, Top };

// The Transform of an interface element: a rectangle placed relative to its parent's rectangle.
//
// Units are canvas units (screen pixels divided by the canvas scale factor). The anchors are
// fractions of the parent's rect (0,0 its bottom-left, 1,1 its top-right); the element's rect
// spans the anchor box grown by `sizeDelta`, and its pivot sits at the pivot point of the anchor
// box moved by `anchoredPosition`. The local position (x, y) of the Transform is derived from
// these and kept up to date whenever they or the parent's rect change; moving the Transform
// directly (SetLocalPosition, SetPosition) moves `anchoredPosition` with it. Re-parenting keeps
// the layout values (anchors, anchored position, size), whatever `worldPositionStays` says.
// A RectTransform whose parent is not one lays out against an empty rect at the parent's origin.
class RectTransform : public Transform {
public:
    // Interface elements live on this layer (3D cameras leave it out; pointer tests look for it).
    static constexpr int kUILayer = 5;

    RectTransform() = default;
    int defaultLayer() const override { return kUILayer; }

    const glm::vec2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& anchor);
    const glm::vec2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& anchor);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    // Where the element's origin is within its own rect (0,0 bottom-left, 0.5,0.5 centre).
    const glm::vec2& pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& pivot);
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const glm::vec2& position);
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& size);

    // The bottom-left corner of the rect relative to the bottom-left anchor.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(const glm::vec2& offset);
    // The top-right corner of the rect relative to the top-right anchor.
    glm::vec2 offsetMax() const {
        return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
    }
    void SetOffsetMax(const glm::vec2& offset);

    // The rect in this element's own space (its origin is the pivot).
    const Rect& rect() const { return rect_; }

    // Corners in this element's space and in world space (screen pixels for a screen-space
    // canvas), in the order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect worldRect() const;

    // Sets the size along `axis` keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of the parent, `inset` away from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors 0..1 on both axes with the given insets from the parent's edges.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The world point (z ignored) in this element's space; false when the transform is
    // degenerate (zero scale).
    bool WorldToLocal(const glm::vec2& world, glm::vec2* local) const;
    // True when the world point lies in the rect (rotation and scale respected).
    bool ContainsWorldPoint(const glm::vec2& world) const;

    // The parent's rect, or an empty one when the parent is not a RectTransform.
    Rect parentRect() const;

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;

private:
    // Recomputes the rect and local position from the layout values and the parent's rect,
    // then the children whose parent rect changed.
    void ApplyLayout(bool force);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    // The local position last derived from the layout values, to tell direct moves apart.
    glm::vec2 appliedLocal_{0.0f};
    const Transform* layoutParent_ = nullptr;
    const RectTransform* rectParent_ = nullptr;
    bool applying_ = false;
};

}  // namespace Engine::UI
