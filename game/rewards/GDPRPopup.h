#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class Button;
}

// The consent panel of the first start, on the splash: the player accepts or declines the use
// of their data, or opens the privacy page first. The answer is saved (GDPRShowed, and the
// choice in GDPR) and hides the panel for good; the splash lets the main scene take over only
// once it is hidden. A player who has answered never sees it again. Main thread only.
class GDPRPopup : public Engine::Component {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Button> acceptButton;
    Engine::Ref<Engine::UI::Button> declineButton;
    Engine::Ref<Engine::UI::Button> linkButton;  // opens the privacy page

    // Saves the answer and hides the panel.
    void ButtonGDPR(bool isAccept);
    // Opens `link` with the platform; false (and an error logged) when it cannot be opened.
    bool OpenLink(const std::string& link);
    // The privacy page's address from the live remote settings, or their default when the
    // server's record has none; empty without remote settings.
    static std::string PrivacyLink();
    // Whether the player has answered, in this start or an earlier one.
    static bool Answered();

protected:
    void Awake() override;
    // The panel shows only while the saved data says it was never answered.
    void Start() override;
};
