#pragma once

#include <deque>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

class ScrollRect;

// Turns a ScrollRect on the same object into a pager of equal pages laid out one after another
// along `axis` (a room per page, a shop tab per page). When a drag ends it glides to a page:
// one on from the page the drag started on when flicked (the pointer moved faster than
// `flickSpeed` over the drag's last 0.1 s), else the nearest; the glide eases out over
// `glideDuration` seconds of real time and pageSettled tells which page it came to rest on (also
// after GoToPage). Page 0 is the left (or top) one.
class ScrollPager : public UiBehaviour,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    Axis axis() const { return axis_; }
    void SetAxis(Axis axis) { axis_ = axis; }
    // 0 (the default) counts the active children of the content.
    int pageCount() const;
    void SetPageCount(int count) { pageCount_ = count; }
    float glideDuration() const { return glideDuration_; }
    void SetGlideDuration(float seconds) { glideDuration_ = seconds; }
    // Canvas units per second.
    float flickSpeed() const { return flickSpeed_; }
    void SetFlickSpeed(float speed) { flickSpeed_ = speed; }

    // The page the pager last settled on.
    int currentPage() const { return currentPage_; }
    bool isGliding() const { return gliding_; }
    // The page nearest to where the content is now.
    int NearestPage() const;
    // Glides to `page` (clamped), or jumps there at once without `animate`.
    void GoToPage(int page, bool animate = true);

    Event<int> pageSettled;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    ScrollRect* scrollRect() const;
    // The scroll rect's normalized position along the axis for a page.
    float PagePosition(int page) const;
    float position() const;
    void SetPosition(float value);
    void Settle(int page);
    // Remembers where the pointer was (viewport units along the axis) and when (real time).
    void Sample(const PointerEventData& eventData);
    float PointerSpeed() const;

    Axis axis_ = Axis::Horizontal;
    int pageCount_ = 0;
    float glideDuration_ = 0.3f;
    float flickSpeed_ = 400.0f;
    int currentPage_ = 0;
    int dragStartPage_ = 0;
    bool gliding_ = false;
    int target_ = 0;
    float from_ = 0.0f;
    float elapsed_ = 0.0f;
    struct PointerSample {
        double time;
        float position;
    };
    std::deque<PointerSample> samples_;
};

}  // namespace Engine::UI
