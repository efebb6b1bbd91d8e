/*
 * Converts between page numbers and scroll positions, and drives the glide from one page to
 * another. During a drag the pointer is sampled; on release its recent speed and the nearest page
 * choose a target for GoToPage. LateUpdate then writes eased positions into the ScrollRect until
 * Settle records the page and raises the event. The ScrollRect's own motion is suspended while
 * gliding_ is set, so code that ends a glide has to clear the flag and lift the suspension
 * together.
 */
#include "engine/UI/ScrollPager.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/UI/ScrollRect.h"

namespace Engine::UI {
namespace {
// Seconds of pointer movement a flick is judged on.
constexpr double kFlickWindow = 0.1;
}  // namespace

ScrollRect* ScrollPager::scrollRect() const {
    return GetComponent<ScrollRect>();
}

int ScrollPager::pageCount() const {
    if (pageCount_ > 0) {
        return pageCount_;
    }
    const ScrollRect* scroll = scrollRect();
    const RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) {
        return 1;
    }
    int count = 0;
    for (const Transform* child : content->children()) {
        count += child->gameObject()->activeSelf() ? 1 : 0;
    }
    // At least 1 even for empty content, so clamping a page to 0..count - 1 keeps a valid range.
    return std::max(1, count);
}

float ScrollPager::PagePosition(int page) const {
    const int count = pageCount();
    // A single page has no span to divide by; it rests at the left or top end.
    if (count <= 1) {
        return axis_ == Axis::Horizontal ? 0.0f : 1.0f;
    }
    // With 5 pages, page 1 lies at 0.25 horizontally and at 0.75 vertically.
    const float fraction = static_cast<float>(page) / static_cast<float>(count - 1);
    // Vertical positions run from the bottom (0) to the top (1); page 0 is at the top.
    return axis_ == Axis::Horizontal ? fraction : 1.0f - fraction;
}

float ScrollPager::position() const {
    const ScrollRect* scroll = scrollRect();
    return scroll ? scroll->normalizedPosition()[static_cast<int>(axis_)] : 0.0f;
}

void ScrollPager::SetPosition(float value) {
    if (ScrollRect* scroll = scrollRect()) {
        // Reads both axes first so that the cross axis is written back with its current value.
        glm::vec2 p = scroll->normalizedPosition();
        p[static_cast<int>(axis_)] = value;
        scroll->SetNormalizedPosition(p);
    }
}

int ScrollPager::NearestPage() const {
    const int count = pageCount();
    if (count <= 1) {
        return 0;
    }
    float fraction = position();
    if (axis_ == Axis::Vertical) {
        fraction = 1.0f - fraction;
    }
    // With 4 pages a fraction of 0.6 gives 1.8 and rounds to page 2. The clamp covers content
    // pulled past an end, where the fraction leaves 0..1.
    return std::clamp(static_cast<int>(std::lround(fraction * static_cast<float>(count - 1))), 0,
                      count - 1);
}

void ScrollPager::GoToPage(int page, bool animate) {
    page = std::clamp(page, 0, pageCount() - 1);
    ScrollRect* scroll = scrollRect();
    if (!scroll) {
        return;
    }
    // Leftover velocity would otherwise carry the content off the page once motion is no longer
    // suspended.
    scroll->StopMovement();
    if (!animate || glideDuration_ <= 0.0f) {
        gliding_ = false;
        // A jump may interrupt a running glide, which had suspended the scroll rect.
        scroll->SetMotionSuspended(false);
        SetPosition(PagePosition(page));
        Settle(page);
        return;
    }
    gliding_ = true;
    target_ = page;
    from_ = position();
    elapsed_ = 0.0f;
    scroll->SetMotionSuspended(true);
}

void ScrollPager::Settle(int page) {
    // Stored before the event so that listeners reading currentPage() see the new page.
    currentPage_ = page;
    pageSettled.Invoke(page);
}

void ScrollPager::OnBeginDrag(PointerEventData& eventData) {
    samples_.clear();
    Sample(eventData);
    // Grabbing the content cancels a glide without settling, so currentPage_ still names the last
    // page it rested on and a flick counts from there.
    if (gliding_) {
        gliding_ = false;
        if (ScrollRect* scroll = scrollRect()) {
            scroll->SetMotionSuspended(false);
        }
    }
    dragStartPage_ = currentPage_;
}

void ScrollPager::Sample(const PointerEventData& eventData) {
    const ScrollRect* scroll = scrollRect();
    RectTransform* view = scroll ? scroll->viewport() : nullptr;
    glm::vec2 local;
    if (!view || !view->WorldToLocal(eventData.position, &local)) {
        return;
    }
    const double now = Time::realtimeAsDouble();
    samples_.push_back({now, local[static_cast<int>(axis_)]});
    // Drops the oldest sample only while the next one is itself at least 0.1 s old, so the rest
    // still span the window. At 0.16 s, samples from 0, 0.05, 0.12 and 0.16 lose just the first.
    while (samples_.size() > 2 && now - samples_[1].time >= kFlickWindow) {
        samples_.pop_front();
    }
}

float ScrollPager::PointerSpeed() const {
    if (samples_.size() < 2) {
        return 0.0f;
    }
    const double span = samples_.back().time - samples_.front().time;
    if (span <= 0.0) {
        return 0.0f;
    }
    return static_cast<float>((samples_.back().position - samples_.front().position) / span);
}

void ScrollPager::OnDrag(PointerEventData& eventData) {
    Sample(eventData);
}

void ScrollPager::OnEndDrag(PointerEventData& eventData) {
    if (!scrollRect()) {
        return;
    }
    // Sampling at release adds the time the pointer was held still, which lowers the speed of a
    // drag that paused before letting go.
    Sample(eventData);
    const float speed = PointerSpeed();
    samples_.clear();
    int target = NearestPage();
    if (std::abs(speed) > flickSpeed_) {
        // Content moving left (or up) shows the next page.
        const int step = (axis_ == Axis::Horizontal ? speed < 0.0f : speed > 0.0f) ? 1 : -1;
        const int flicked = std::clamp(dragStartPage_ + step, 0, pageCount() - 1);
        // A long drag may already be nearer to a page beyond the flicked one. Starting on page 1,
        // a forward flick yields 2, but if page 3 is nearest, 3 is kept.
        target = step > 0 ? std::max(target, flicked) : std::min(target, flicked);
    }
    GoToPage(target, true);
}

void ScrollPager::LateUpdate() {
    if (!gliding_) {
        return;
    }
    elapsed_ += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, elapsed_ / glideDuration_);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease-out cubic
    // Looked up again each frame, so a page count that changes during the glide still leads to the
    // right end position.
    const float to = PagePosition(target_);
    SetPosition(from_ + (to - from_) * eased);
    if (t >= 1.0f) {
        // The glide is fully closed before Settle, so a listener can start another one from
        // pageSettled without it being cancelled here.
        gliding_ = false;
        if (ScrollRect* scroll = scrollRect()) {
            scroll->StopMovement();
            scroll->SetMotionSuspended(false);
        }
        Settle(target_);
    }
}

void ScrollPager::OnDisable() {
    UiBehaviour::OnDisable();
    // An interrupted glide would leave the ScrollRect suspended; no page is reported as settled.
    if (gliding_) {
        gliding_ = false;
        if (ScrollRect* scroll = scrollRect()) {
            scroll->SetMotionSuspended(false);
        }
    }
}

}  // namespace Engine::UI
