/*
 * Runs one full-screen promotion panel from display to answer. Awake wires the two buttons,
 * ShowMoregame picks and fills a layout and starts the delayed reveal of the close button, and
 * Close answers the stored callback and destroys the panel. Download leaves the panel open, so a
 * player who comes back from the link still has to close it. The caller has to fill in Infor,
 * since ShowMoregame does not set it and Download reads it.
 */
#include "game/promotion/MoreGameFullManager.h"

#include <utility>

#include "engine/Core/Time.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/Button.h"
#include "engine/UI/RawImage.h"
#include "game/analytics/TrackingManager.h"
#include "game/promotion/MoregameManager.h"

using Halvek::Analytics::TrackingManager;

void MoreGameFullManager::Awake() {
    if (Engine::UI::Button* close = closeBtn.Get()) {
        close->onClick.Add(Engine::Action::Bind(this, &MoreGameFullManager::Close));
    }
    if (Engine::UI::Button* download = downloadBtn.Get()) {
        download->onClick.Add(Engine::Action::Bind(this, &MoreGameFullManager::Download));
    }
}

void MoreGameFullManager::ShowMoregame(std::shared_ptr<Engine::Texture> picture,
                                       std::function<void(bool)> callback, bool forceFirstTime,
                                       bool isPortrait) {
    if (forceFirstTime) {
        Engine::Time::SetTimeScale(1.0f);
    }
    moreGameCallBack = std::move(callback);
    // Request and screen must agree: a portrait request on a 1920 by 1080 screen gives landscape,
    // while a square screen still allows portrait.
    portraitShown_ = isPortrait && Engine::Screen::width() <= Engine::Screen::height();
    if (Engine::GameObject* portrait = portraitContent.Get()) {
        portrait->SetActive(portraitShown_);
    }
    if (Engine::GameObject* landscape = landscapeContent.Get()) {
        landscape->SetActive(!portraitShown_);
    }
    if (Engine::UI::RawImage* image = (portraitShown_ ? ImgPortrait : ImgLandscape).Get()) {
        image->SetTexture(std::move(picture));
    }
    if (Engine::UI::Button* close = closeBtn.Get()) {
        close->gameObject()->SetActive(false);
    }
    StartRoutine(ShowCloseLater(), "ShowClose");
}

// Real time, so a frozen game still lets the player close the promotion.
Engine::Routine MoreGameFullManager::ShowCloseLater() {
    co_await Engine::WaitRealtime(kCloseDelaySeconds);
    if (Engine::UI::Button* close = closeBtn.Get()) {
        close->gameObject()->SetActive(true);
    }
}

void MoreGameFullManager::Close() {
    if (moreGameCallBack) {
        // The member is emptied before the callback runs, so a second Close, even one made from
        // inside the callback, finds nothing left to answer.
        std::exchange(moreGameCallBack, nullptr)(true);
    }
    Engine::Destroy(gameObject());
}

void MoreGameFullManager::Download() {
    MoregameManager::OpenGame(Infor);
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackEvent("Moregame_Click", {{"GameName", Infor.GameName}});
    }
}
