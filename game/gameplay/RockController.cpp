/*
 * Adds a crackle sound to the base class's handling of a release.
 */
#include "game/gameplay/RockController.h"

#include "game/Audio/AudioManager.h"

void RockController::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    // Read first, because the base handler may change the answer.
    const bool open = TapsOpen();
    CrackObjectController::OnPointerUp(eventData);
    if (open && Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(
            Halvek::Audio::eSoundName::AuctionEggCrackling);
    }
}
