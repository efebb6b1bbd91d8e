/*
 * Closes the no-connection panel on retry, provided the network is no longer reported off;
 * otherwise the press changes nothing.
 */
#include "game/promotion/InternetPopUp.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/UI/Button.h"
#include "game/Canvas/CanvasManager.h"
#include "game/ads/API.h"

void InternetPopUp::Awake() {
    if (Engine::UI::Button* retry = retryButton.Get()) {
        retry->onClick.Add(Engine::Action::Bind(this, &InternetPopUp::OnRetry));
    }
}

void InternetPopUp::OnRetry() {
    if (API::HasTurnOffInternet()) {
        return;
    }
    // An existing CanvasManager means the time scale is left untouched.
    if (!Halvek::UIManager::CanvasManager::IsInstanceValid()) {
        Engine::Time::SetTimeScale(1.0f);
    }
    gameObject()->SetActive(false);
}
