/*
 * Moves or resizes a panel as the banner comes and goes. OnEnable applies the shared flag and then
 * listens for BannerShowing; each event goes through OnBannerShowing to CheckBanner, which stores
 * the flag and adjusts the panel. OnDisable ends the listening, so a disabled panel catches up at
 * its next OnEnable.
 */
#include "game/ads/CanvasDetechBanner.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/RectTransform.h"
#include "game/core/EventDispatcher.h"

using Halvek::EventCallback;
using Halvek::EventDispatcher;
using Halvek::EventID;

// Looked up on first use and kept; returns null when the object has no RectTransform, which
// CheckBanner checks.
Engine::UI::RectTransform* CanvasDetechBanner::Rect() {
    if (!rectTransform) {
        rectTransform = GetComponent<Engine::UI::RectTransform>();
    }
    return rectTransform.Get();
}

void CanvasDetechBanner::OnEnable() {
    // Applied before subscribing, since events sent while the panel was disabled never reached it.
    CheckBanner(isShowBanner);
    EventDispatcher::RegisterListener(
        EventID::BannerShowing, EventCallback::Bind(this, &CanvasDetechBanner::OnBannerShowing));
    subscribed_ = true;
}

void CanvasDetechBanner::OnDisable() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    EventDispatcher::RemoveListener(
        EventID::BannerShowing, EventCallback::Bind(this, &CanvasDetechBanner::OnBannerShowing));
}

void CanvasDetechBanner::OnBannerShowing(Engine::Component*, const std::any& payload) {
    // The pointer form of any_cast gives null for an empty or differently typed payload instead of
    // throwing; an int 1 would be rejected too.
    const bool* shown = std::any_cast<bool>(&payload);
    if (!shown) {
        Engine::Log::Warning("CanvasDetechBanner: BannerShowing came without its flag");
        return;
    }
    CheckBanner(*shown);
}

namespace {

// How far the panel's parent reaches below the screen's safe area (a phone's home bar), in the
// parent's units: the banner stands on the safe area, so a panel must rise by that much too.
float BottomInsetBelow(const Engine::UI::RectTransform& rect) {
    const auto* parent = dynamic_cast<const Engine::UI::RectTransform*>(rect.parent());
    const float inset = Engine::Screen::safeArea().y;
    if (!parent || inset <= 0.0f) {
        return 0.0f;
    }
    const Engine::UI::Rect world = parent->worldRect();
    const float below = inset - world.y;
    const float height = parent->rect().height;
    // Besides ruling out a negative rise, this keeps the division below from meeting a zero
    // height.
    if (below <= 0.0f || world.height <= 0.0f || height <= 0.0f) {
        return 0.0f;
    }
    // Converts screen height to parent units. A safe area starting at 100, with the parent's
    // bottom at 40 and a height of 2000 on screen and 1000 in its own units, gives 60 * 1000 /
    // 2000 = 30.
    return std::min(below, world.height) * height / world.height;
}

}  // namespace

void CanvasDetechBanner::CheckBanner(bool isShow) {
    // Stored even when this panel has no rect, because other panels read the same flag.
    isShowBanner = isShow;
    Engine::UI::RectTransform* rect = Rect();
    if (!rect) {
        return;
    }
    if (isShow) {
        if (useForAnchor) {
            rect->SetAnchoredPosition(anchorPosBanner);
        } else {
            // With bottom at 120 and an inset of 30, the lower edge rises by 150; the negated top
            // pulls the upper edge down.
            rect->SetOffsetMin({0.0f, bottom + BottomInsetBelow(*rect)});
            rect->SetOffsetMax({0.0f, -top});
            StopRoutine("BackToNormal");
        }
        return;
    }
    if (useForAnchor) {
        rect->SetAnchoredPosition(anchorPosNormal);
    } else if (keepPosition) {
        // A repeated hide restarts the delay instead of adding a second routine.
        StopRoutine("BackToNormal");
        StartRoutine(BackToNormalLater(), "BackToNormal");
    } else {
        BackToNormal();
    }
}

Engine::Routine CanvasDetechBanner::BackToNormalLater() {
    co_await Engine::Wait(kKeepPositionSeconds);
    BackToNormal();
}

void CanvasDetechBanner::BackToNormal() {}
