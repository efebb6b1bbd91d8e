#include "game/gameplay/BubbleController.h"

// Placeholder bodies: each is replaced by its real implementation.
void BubbleController::OnEnable() {
    BasePooling::OnEnable();
}
