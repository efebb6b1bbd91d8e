#pragma once

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "game/rewards/GDPRPopup.h"

namespace ContentTesting {

// A first start's consent panel over the splash, answered as a player does: a press on its
// accept (or decline) button. The splash holds GamePlay until then. Returns false when no panel
// was shown within `maxFrames`.
inline bool AnswerConsent(Engine::Testing::TestWorld& test, bool accept = true,
                          int maxFrames = 120) {
    GDPRPopup* panel = nullptr;
    const bool shown = test.StepUntil(
        [&] {
            panel = Engine::FindObjectOfType<GDPRPopup>();
            return panel != nullptr;
        },
        maxFrames);
    if (!shown) {
        return false;
    }
    Engine::UI::Button* button = accept ? panel->acceptButton.Get() : panel->declineButton.Get();
    Engine::Testing::Click(test, button->gameObject());
    return GDPRPopup::Answered();
}

}  // namespace ContentTesting
