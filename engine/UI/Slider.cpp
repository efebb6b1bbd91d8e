/*
 * Turns a pointer position into a value in a range and shows that value by moving the anchors of
 * the fill and handle. Pointer input becomes a fraction in UpdateFromPointer(), then goes through
 * SetNormalizedValue() to Set(), which limits it, updates the visuals and notifies. The fraction
 * runs from min_ to max_ whatever the direction; reversed() flips it only where it meets screen
 * space.
 */
#include "engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void Slider::SetMinValue(float min) {
    min_ = min;
    Set(value_, true);
    // Set() returns early when the value is unchanged, yet the fraction may have moved: with value
    // 5, widening 0..10 to 0..20 takes it from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero for an empty range. A range with min_ above max_ still works, as
    // both differences are negative: 7.5 in 10..0 gives 0.25.
    if (max_ == min_) {
        return 0.0f;
    }
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs its bounds in order, and min_ may be the larger one.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers_) {
        value = std::round(value);
    }
    // Stops here so that listeners hear only real changes, not each drag event that lands on the
    // same value.
    if (value == value_) {
        return;
    }
    value_ = value;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int i = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        if (reversed()) {
            lo[i] = 1.0f - n;
        } else {
            hi[i] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[i] = hi[i] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateFromPointer(const glm::vec2& screenPoint) {
    RectTransform* handle = handle_.Get();
    RectTransform* fill = fill_.Get();
    // Positions are measured in the parent of the handle, or of the fill when there is no handle,
    // because the anchors are fractions of that parent.
    auto* area = dynamic_cast<RectTransform*>(handle ? handle->parent()
                                              : fill ? fill->parent()
                                                     : nullptr);
    if (!area) {
        return;
    }
    glm::vec2 local;
    if (!area->WorldToLocal(screenPoint, &local)) {
        return;
    }
    const int i = axis();
    const Rect& r = area->rect();
    if (r.size()[i] <= 0.0f) {
        return;
    }
    // For an area 200 wide starting at -100, a local x of -50 with no grab offset gives 0.25, or
    // 0.75 once reversed.
    float n = (local[i] - grabOffset_[i] - r.min()[i]) / r.size()[i];
    if (reversed()) {
        n = 1.0f - n;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) {
        return;
    }
    // Cleared on each press so an offset from an earlier grab does not shift a jump to the
    // pointer.
    grabOffset_ = glm::vec2(0.0f);
    RectTransform* handle = handle_.Get();
    if (handle && handle->ContainsWorldPoint(eventData.position)) {
        // Grabbed on the handle: keep the offset from its centre, in its parent's space.
        auto* area = dynamic_cast<RectTransform*>(handle->parent());
        glm::vec2 local;
        if (area && area->WorldToLocal(eventData.position, &local)) {
            const glm::vec2 centre =
                glm::vec2(handle->localPosition()) +
                handle->rect().center();  // rect is relative to the handle's pivot
            grabOffset_ = local - centre;
        }
        // A press on the handle leaves the value alone; OnDrag() subtracts the stored offset from
        // then on.
        return;
    }
    UpdateFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) {
        UpdateFromPointer(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace Engine::UI
