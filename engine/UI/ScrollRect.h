#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/Rect.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

class RectTransform;

enum class MovementType {
    // The content can be dragged anywhere.
    Unrestricted,
    // Beyond its bounds the content follows the drag less and less and springs back when let go.
    Elastic,
    // The content stops at its bounds.
    Clamped,
};

// Lets the player drag a content rect around inside a viewport (by default this element), with
// inertia after release and elastic or hard edges. The bounds: the content may move as far as
// keeps the viewport covered; content smaller than the viewport counts as viewport-sized,
// placed by its pivot. Velocities are canvas units per second; motion runs on real time.
class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // Seconds the elastic spring takes to bring the content back.
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the velocity left after one second of gliding.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    // Canvas units per wheel step.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }

    const glm::vec2& velocity() const { return velocity_; }
    void SetVelocity(const glm::vec2& velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    // 0..1 along each axis: 0 shows the left / bottom end of the content, 1 the right / top.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // While suspended the rect neither glides nor springs (a pager drives it instead).
    void SetMotionSuspended(bool suspended) { suspended_ = suspended; }

    // Called with the normalized position whenever the content moved.
    Event<glm::vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Rect view;     // the viewport rect in its own space
        Rect content;  // the content's rect in the viewport's space, grown to at least view size
    };
    bool GetBounds(Bounds* bounds) const;
    // How far the content must move to be back within bounds if moved by `delta`.
    glm::vec2 CalculateOffset(const Bounds& bounds, const glm::vec2& delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 20.0f;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    bool suspended_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace Engine::UI
