#include "game/ads/CanvasDetechBanner.h"

#include "engine/Core/Log.h"
#include "engine/UI/RectTransform.h"
#include "game/core/EventDispatcher.h"

using Halvek::EventCallback;
using Halvek::EventDispatcher;
using Halvek::EventID;

Engine::UI::RectTransform* CanvasDetechBanner::Rect() {
    if (!rectTransform) {
        rectTransform = GetComponent<Engine::UI::RectTransform>();
    }
    return rectTransform.Get();
}

void CanvasDetechBanner::OnEnable() {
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
    const bool* shown = std::any_cast<bool>(&payload);
    if (!shown) {
        Engine::Log::Warning("CanvasDetechBanner: BannerShowing came without its flag");
        return;
    }
    CheckBanner(*shown);
}

void CanvasDetechBanner::CheckBanner(bool isShow) {
    isShowBanner = isShow;
    Engine::UI::RectTransform* rect = Rect();
    if (!rect) {
        return;
    }
    if (isShow) {
        if (useForAnchor) {
            rect->SetAnchoredPosition(anchorPosBanner);
        } else {
            rect->SetOffsetMin({0.0f, bottom});
            rect->SetOffsetMax({0.0f, -top});
            StopRoutine("BackToNormal");
        }
        return;
    }
    if (useForAnchor) {
        rect->SetAnchoredPosition(anchorPosNormal);
    } else if (keepPosition) {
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
