#pragma once

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Selectable.h"

namespace Engine::UI {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue picked by pressing or dragging along the slider. The
// fill rect is stretched from the start to the value and the handle rect is anchored at the
// value (both along the direction; across it they span their parent). Pressing on the handle
// grabs it where it was pressed; pressing elsewhere jumps to the pointer.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue() const { return min_; }
    void SetMinValue(float min);
    float maxValue() const { return max_; }
    void SetMaxValue(float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction);

    float value() const { return value_; }
    // Clamps (and rounds for wholeNumbers), moves the visuals, calls onValueChanged if changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a 0..1 fraction of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);
    Event<float> onValueChanged;

    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const glm::vec2& screenPoint);
    int axis() const;
    bool reversed() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    // Where in the handle it was grabbed (handle-parent units), so it does not jump.
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace Engine::UI
