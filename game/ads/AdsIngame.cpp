/*
 * Deactivates its own object on Start, before any ad logic.
 */
#include "game/ads/AdsIngame.h"

#include "engine/Core/GameObject.h"

void AdsIngame::Start() {
    gameObject()->SetActive(false);
}
