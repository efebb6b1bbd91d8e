/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a local position. Setters
 * change these inputs and call ApplyLayout, which stores the results and descends into child
 * RectTransforms only while rects keep changing. The reverse path is OnTransformChanged, which
 * folds a directly set local position back into anchoredPosition_. appliedLocal_ holds the last
 * position both sides agree on, and applying_ keeps layout's own writes out of the reverse path.
 */
#include "engine/UI/RectTransform.h"

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

void RectTransform::SetAnchorMin(const glm::vec2& anchor) {
    if (anchorMin_ != anchor) {
        anchorMin_ = anchor;
        ApplyLayout(false);
    }
}

void RectTransform::SetAnchorMax(const glm::vec2& anchor) {
    if (anchorMax_ != anchor) {
        anchorMax_ = anchor;
        ApplyLayout(false);
    }
}

// Sets both anchors before a single layout, so children never see a rect made from one old and one
// new anchor.
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    if (anchorMin_ != min || anchorMax_ != max) {
        anchorMin_ = min;
        anchorMax_ = max;
        ApplyLayout(false);
    }
}

// anchoredPosition_ is kept, so the element shifts: with point anchors and width 100, going from
// pivot 0 to 0.5 moves it 50 to the left.
void RectTransform::SetPivot(const glm::vec2& pivot) {
    if (pivot_ != pivot) {
        pivot_ = pivot;
        ApplyLayout(false);
    }
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    if (anchoredPosition_ != position) {
        anchoredPosition_ = position;
        ApplyLayout(false);
    }
}

void RectTransform::SetSizeDelta(const glm::vec2& size) {
    if (sizeDelta_ != size) {
        sizeDelta_ = size;
        ApplyLayout(false);
    }
}

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    const glm::vec2 change = offset - offsetMin();
    if (change != glm::vec2(0.0f)) {
        sizeDelta_ -= change;
        // Keeps the opposite edge still. With pivot 0.5 and a change of 10, the size shrinks by 10
        // and the pivot moves by 5, so the min edge moves 10 and the max edge 0.
        anchoredPosition_ += change * (glm::vec2(1.0f) - pivot_);
        ApplyLayout(false);
    }
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    const glm::vec2 change = offset - offsetMax();
    if (change != glm::vec2(0.0f)) {
        sizeDelta_ += change;
        anchoredPosition_ += change * pivot_;
        ApplyLayout(false);
    }
}

// Order is bottom-left, top-left, top-right, bottom-right.
std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect& r = rect_;
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.yMax(), 0.0f),
            glm::vec3(r.xMax(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const glm::mat4& m = localToWorldMatrix();
    for (glm::vec3& c : corners) {
        c = glm::vec3(m * glm::vec4(c, 1.0f));
    }
    return corners;
}

// The bounding box in x and y, larger than the element when it is rotated: a square of side 10
// turned 45 degrees gives about 14.1.
Rect RectTransform::worldRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const float parentSize = parentRect().size()[i];
    glm::vec2 delta = sizeDelta_;
    // The anchors already supply part of the size. In a parent 800 wide with anchors 0.25 and
    // 0.75, a size of 500 needs a delta of 500 - 400 = 100.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    const bool far = edge == Edge::Right || edge == Edge::Top;
    const float anchor = far ? 1.0f : 0.0f;
    // Measures from the edge to the pivot. For the right edge, inset 10, size 100 and pivot 0.5
    // give -10 - 50 = -60.
    const float position = far ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    if (anchorMin_[i] == anchor && anchorMax_[i] == anchor && sizeDelta_[i] == size &&
        anchoredPosition_[i] == position) {
        return;
    }
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    anchoredPosition_[i] = position;
    ApplyLayout(false);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    // offsetMin = (left, bottom), offsetMax = (-right, -top).
    sizeDelta_ = glm::vec2(-left - right, -bottom - top);
    // With left 10, right 30 and pivot 0.5, the size delta is -40 and the position 10 - 20 = -10.
    // In a parent 200 wide the element then spans 10 to 170.
    anchoredPosition_ = glm::vec2(left, bottom) + sizeDelta_ * pivot_;
    ApplyLayout(false);
}

bool RectTransform::WorldToLocal(const glm::vec2& world, glm::vec2* local) const {
    const glm::mat4& m = localToWorldMatrix();
    // The element's plane is z = 0 of its own space; solve the 2D affine part.
    const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(linear);
    // Zero scale or an edge-on plane has no inverse; local is left unwritten.
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    *local = glm::inverse(linear) * (world - glm::vec2(m[3]));
    return true;
}

bool RectTransform::ContainsWorldPoint(const glm::vec2& world) const {
    glm::vec2 local;
    return WorldToLocal(world, &local) && rect_.Contains(local);
}

Rect RectTransform::parentRect() const {
    if (Transform::parent() != layoutParent_) {
        // Not laid out against this parent yet (ApplyLayout caches the cast).
        const auto* p = dynamic_cast<const RectTransform*>(Transform::parent());
        // Without a RectTransform parent the rect is empty, so anchors have no effect and the size
        // is just sizeDelta_.
        return p ? p->rect_ : Rect{};
    }
    return rectParent_ ? rectParent_->rect_ : Rect{};
}

void RectTransform::ApplyLayout(bool force) {
    if (Transform::parent() != layoutParent_) {
        layoutParent_ = Transform::parent();
        rectParent_ = dynamic_cast<const RectTransform*>(layoutParent_);
    }
    const Rect parent = parentRect();
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchorLo = parent.min() + parentSize * anchorMin_;
    const glm::vec2 anchorHi = parent.min() + parentSize * anchorMax_;
    const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta_;
    const Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // For a parent spanning -400 to 400, anchors 0.25 and 0.75, pivot 0.5, size delta 100 and
    // anchored position 20, the anchors lie at -200 and 200, the size is 500 and the position 20.
    const glm::vec2 position = anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_;

    const bool rectChanged = rect != rect_;
    rect_ = rect;
    appliedLocal_ = position;
    const glm::vec3& local = localPosition();
    if (local.x != position.x || local.y != position.y) {
        applying_ = true;
        SetLocalPosition(glm::vec3(position, local.z));
        applying_ = false;
    }
    // A move alone stops here, since children depend on this rect and not on its position. A new
    // parent forces the notification even if the rect came out equal.
    if (!rectChanged && !force) {
        return;
    }
    // Behaviours hear of the new rect before the children are laid out against it.
    if (GameObject* object = gameObject()) {
        for (const auto& component : object->components()) {
            if (auto* behaviour = dynamic_cast<UiBehaviour*>(component.get())) {
                behaviour->OnRectTransformDimensionsChange();
            }
        }
    }
    for (Transform* child : children()) {
        if (auto* rectChild = dynamic_cast<RectTransform*>(child)) {
            rectChild->ApplyLayout(false);
        }
    }
}

void RectTransform::OnTransformChanged() {
    if (applying_) {
        return;
    }
    if (Transform::parent() != layoutParent_) {
        // Created under a parent or re-parented: lay out against the new parent.
        ApplyLayout(true);
        return;
    }
    const glm::vec3& local = localPosition();
    const glm::vec2 moved = glm::vec2(local) - appliedLocal_;
    if (moved != glm::vec2(0.0f)) {
        // Moving local x from 20 to 35 adds 15 here, so the next layout yields 35 again instead of
        // undoing the move.
        anchoredPosition_ += moved;
        appliedLocal_ = glm::vec2(local);
    }
}

void RectTransform::OnParentChanged() {
    // Whichever callback comes first updates layoutParent_, so the other does not repeat the
    // layout.
    if (Transform::parent() != layoutParent_) {
        ApplyLayout(true);
    }
}

}  // namespace Engine::UI
