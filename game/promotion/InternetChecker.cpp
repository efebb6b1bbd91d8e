/*
 * Raises the blocking panel when the network is off: start, regained focus and the per-frame poll
 * all go through Check, which shows the panel but does not hide it.
 */
#include "game/promotion/InternetChecker.h"

#include "game/ads/API.h"
#include "game/config/RemoteConfigManager.h"

using Halvek::RemoteService::RemoteConfigManager;

void InternetChecker::Start() {
    Check();
}

void InternetChecker::Update() {
    // An open panel, or none assigned, ends the polling.
    if (Engine::GameObject* popup = noInternetPopup.Get(); popup && !popup->activeSelf()) {
        Check();
    }
}

void InternetChecker::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        Check();
    }
}

void InternetChecker::Check() {
    const bool blocking = RemoteConfigManager::IsInstanceValid() &&
                          RemoteConfigManager::Instance()->GetGameRemote()->NoInternetBlock;
    if (!blocking || !API::HasTurnOffInternet()) {
        return;
    }
    if (Engine::GameObject* popup = noInternetPopup.Get()) {
        popup->SetActive(true);
    }
}
