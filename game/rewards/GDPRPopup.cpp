/*
 * Asks for consent once and records the answer. Awake wires the three buttons, Start hides the
 * panel if Answered says there is nothing to ask, and ButtonGDPR stores the choice and hides it
 * otherwise.
 */
#include "game/rewards/GDPRPopup.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/UI/Button.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/RemoteConfigManager.h"

using Halvek::RemoteService::RemoteConfigManager;

void GDPRPopup::Awake() {
    if (Engine::UI::Button* button = acceptButton.Get()) {
        button->onClick.Add([this] { ButtonGDPR(true); });
    }
    if (Engine::UI::Button* button = declineButton.Get()) {
        button->onClick.Add([this] { ButtonGDPR(false); });
    }
    if (Engine::UI::Button* button = linkButton.Get()) {
        button->onClick.Add([this] { OpenLink(PrivacyLink()); });
    }
}

void GDPRPopup::Start() {
    if (Answered()) {
        gameObject()->SetActive(false);
    }
}

bool GDPRPopup::Answered() {
    // Without player data there is nowhere to keep an answer: nothing is asked.
    const GameData* data = GameData::TryInstance();
    return !data || data->GDPRShowed();
}

// The shown flag is saved for a refusal too, so declining also counts as an answer. Without player
// data nothing is stored, yet the panel still hides and the splash can go on.
void GDPRPopup::ButtonGDPR(bool isAccept) {
    if (GameData* data = GameData::TryInstance()) {
        data->SetGDPR(isAccept);
        data->SetGDPRShowed(true);
    }
    Engine::Log::Info("Consent: {}", isAccept ? "accepted" : "declined");
    gameObject()->SetActive(false);
}

bool GDPRPopup::OpenLink(const std::string& link) {
    // PrivacyLink may return an empty string, which is stopped here before it reaches the
    // platform.
    if (link.empty()) {
        Engine::Log::Error("GDPRPopup: no privacy page address is set");
        return false;
    }
    return Engine::Application::OpenURL(link);
}

std::string GDPRPopup::PrivacyLink() {
    const RemoteConfigManager* remote = RemoteConfigManager::TryInstance();
    if (!remote) {
        return {};
    }
    // A server record written before the address existed leaves it empty: the default holds.
    std::string link = remote->GetApiInfor()->PrivacyPolicyLink;
    // The live address wins when present; the default is consulted only for an empty one, and may
    // be missing itself.
    if (link.empty() && remote->apiInforDF) {
        link = remote->apiInforDF->PrivacyPolicyLink;
    }
    return link;
}
