/*
 * Moves a content rect behind a viewport by pointer, wheel, inertia and spring. GetBounds measures
 * both rects in viewport space, CalculateOffset gives the correction that closes a gap at an edge,
 * and SetContentAnchoredPosition applies a result to the enabled axes. While a drag lasts,
 * LateUpdate derives a velocity from how far the content moved; after release it spends that
 * velocity on gliding or on the spring. It also compares the content's position with that of the
 * previous pass, so moves made from elsewhere raise onValueChanged too.
 */
#include "engine/UI/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {
namespace {

// A critically damped spring towards `target` that never overshoots (the usual smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x), which stays between 0 and 1 for any positive step, so long
    // frames remain stable.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both comparisons agree only when the step crossed or reached the target from its starting
    // side; it then lands there at rest.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// How far a drag beyond the bounds shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // The result approaches viewSize but never reaches it: in a view of 100, a pull of 100 shows
    // as about 35.5.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* view = viewport_.Get()) {
        return view;
    }
    return dynamic_cast<RectTransform*>(transform());
}

// Fills `bounds` in viewport space and returns false when content or viewport is missing or the
// viewport can't be mapped into. Going through the world corners gives rotated or scaled content
// an axis-aligned box.
bool ScrollRect::GetBounds(Bounds* bounds) const {
    RectTransform* content = content_.Get();
    RectTransform* view = viewport();
    if (!content || !view) {
        return false;
    }
    bounds->view = view->rect();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : content->GetWorldCorners()) {
        glm::vec2 local;
        if (!view->WorldToLocal(glm::vec2(corner), &local)) {
            return false;
        }
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const glm::vec2 pivot = content->pivot();
    for (int i = 0; i < 2; ++i) {
        const float viewSize = bounds->view.size()[i];
        const float size = hi[i] - lo[i];
        if (size < viewSize) {
            // For a view of 100, content of 60 and a pivot of 1, the excess of 40 all goes below
            // the low edge. The content then counts as aligned to the top or right.
            const float excess = viewSize - size;
            lo[i] -= excess * pivot[i];
            hi[i] += excess * (1.0f - pivot[i]);
        }
    }
    bounds->content = Rect::MinMax(lo, hi);
    return true;
}

glm::vec2 ScrollRect::CalculateOffset(const Bounds& b, const glm::vec2& delta) const {
    glm::vec2 offset(0.0f);
    if (movementType_ == MovementType::Unrestricted) {
        return offset;
    }
    // With a view of 0..100 and content of 0..300, a delta of 20 puts the low edge at 20, so the
    // offset is -20. GetBounds makes the content at least view-sized, so closing a gap on one side
    // doesn't open one on the other.
    const glm::vec2 lo = b.content.min() + delta;
    const glm::vec2 hi = b.content.max() + delta;
    if (horizontal_) {
        if (lo.x > b.view.x) {
            offset.x = b.view.x - lo.x;
        } else if (hi.x < b.view.xMax()) {
            offset.x = b.view.xMax() - hi.x;
        }
    }
    if (vertical_) {
        if (hi.y < b.view.yMax()) {
            offset.y = b.view.yMax() - hi.y;
        } else if (lo.y > b.view.y) {
            offset.y = b.view.y - lo.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) {
        return;
    }
    const glm::vec2 current = content->anchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    // Writing only real changes avoids needless layout work.
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!GetBounds(&b)) {
        return glm::vec2(0.0f);
    }
    glm::vec2 result(0.0f);
    for (int i = 0; i < 2; ++i) {
        // A view starting at 0 and 100 long over content from -50 to 250 has a range of 200 and a
        // position of 0.25. Content pulled past an edge gives values outside 0..1.
        const float range = b.content.size()[i] - b.view.size()[i];
        if (range > 1e-4f) {
            result[i] = (b.view.min()[i] - b.content.min()[i]) / range;
        } else {
            // Without a range to divide by, the position is just one end or the other, depending
            // on which side the content is displaced to.
            result[i] = b.view.min()[i] > b.content.min()[i] ? 1.0f : 0.0f;
        }
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
    Bounds b;
    RectTransform* content = content_.Get();
    if (!content || !GetBounds(&b)) {
        return;
    }
    glm::vec2 anchored = content->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float range = b.content.size()[i] - b.view.size()[i];
        // The inverse of normalizedPosition(): with a range of 200 and a view starting at 0,
        // position 0.25 wants the content to start at -50. The shift needed to get there is added
        // to the anchored position.
        const float wantedMin = b.view.min()[i] - position[i] * range;
        anchored[i] += wantedMin - b.content.min()[i];
    }
    SetContentAnchoredPosition(anchored);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    if (!content_ || !view || !view->WorldToLocal(eventData.position, &pointerStart_)) {
        return;
    }
    // Later drag events work from these two starting points rather than from the last position, so
    // rubber-band damping isn't applied on top of itself. The pointer is measured in the viewport,
    // which stays put while the content moves.
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    glm::vec2 local;
    if (!dragging_ || !content_ || !view || !view->WorldToLocal(eventData.position, &local)) {
        return;
    }
    Bounds b;
    if (!GetBounds(&b)) {
        return;
    }
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    // Where the content would end up, and how far outside the bounds that is.
    const glm::vec2 offset = CalculateOffset(b, position - content_->anchoredPosition());
    // This puts the content exactly on the edge, which is final for Clamped. Elastic then gives
    // back a damped part: pulled 100 too far in a view of 100, it rests about 35.5 beyond the
    // edge.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int i = 0; i < 2; ++i) {
            if (offset[i] != 0.0f) {
                position[i] -= RubberDelta(offset[i], b.view.size()[i]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    // velocity_ is kept, as LateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    Bounds b;
    if (!content_ || !GetBounds(&b)) {
        return;
    }
    glm::vec2 delta(0.0f);
    // A vertical list scrolls with the wheel; a horizontal-only one scrolls sideways.
    if (vertical_) {
        // With y pointing up, a positive wheel step lowers the content and reveals what lies
        // above.
        delta.y = -eventData.scrollDelta * scrollSensitivity_;
    } else {
        delta.x = eventData.scrollDelta * scrollSensitivity_;
    }
    glm::vec2 position = content_->anchoredPosition() + delta;
    // Elastic content may be wheeled past its edge; LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped) {
        position += CalculateOffset(b, position - content_->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    Bounds b;
    if (!content || !GetBounds(&b)) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 before = content->anchoredPosition();
    // Dragging and suspension both mean something else positions the content, so neither spring
    // nor inertia may act.
    if (!suspended_ && !dragging_ && dt > 0.0f) {
        const glm::vec2 offset = CalculateOffset(b, glm::vec2(0.0f));
        if (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f)) {
            glm::vec2 position = before;
            for (int i = 0; i < 2; ++i) {
                if (movementType_ == MovementType::Elastic && offset[i] != 0.0f) {
                    // The spring only approaches its target gradually, so the last 0.05 units are
                    // closed in one step to end the motion.
                    if (std::abs(offset[i]) < 0.05f) {
                        // Close enough: land exactly on the edge.
                        position[i] = before[i] + offset[i];
                        velocity_[i] = 0.0f;
                        continue;
                    }
                    float speed = velocity_[i];
                    position[i] =
                        SmoothDamp(before[i], before[i] + offset[i], speed, elasticity_, dt);
                    velocity_[i] = speed;
                } else if (inertia_) {
                    // Raising the rate to the power of dt makes the slowdown independent of frame
                    // rate: at 0.135, two half-second steps keep about 0.367 each, 0.135 together.
                    velocity_[i] *= std::pow(decelerationRate_, dt);
                    // Exponential decay never reaches zero by itself; below one unit per second
                    // the glide ends.
                    if (std::abs(velocity_[i]) < 1.0f) {
                        velocity_[i] = 0.0f;
                    }
                    position[i] += velocity_[i] * dt;
                } else {
                    velocity_[i] = 0.0f;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                position += CalculateOffset(b, position - before);
            }
            SetContentAnchoredPosition(position);
        }
    }
    const glm::vec2 now = content->anchoredPosition();
    if (dragging_ && inertia_ && dt > 0.0f && hasPrevious_) {
        // Blends towards the measured speed to even out jittery pointer input: a 0.016 s frame
        // takes 16% of the difference, and frames of 0.1 s or more take all of it.
        const glm::vec2 measured = (now - previousPosition_) / dt;
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    // The first pass has nothing to compare with and stays silent.
    if (hasPrevious_ && now != previousPosition_) {
        onValueChanged.Invoke(normalizedPosition());
    }
    // Stores the position read before the event, so content moved by a listener is noticed as a
    // change on the next pass.
    previousPosition_ = now;
    hasPrevious_ = true;
}

}  // namespace Engine::UI
