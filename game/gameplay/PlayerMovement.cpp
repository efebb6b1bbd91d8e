#include "game/gameplay/PlayerMovement.h"

// Placeholder bodies: each is replaced by its real implementation.
void PlayerMovement::AutoRotate(AutoRotateStatus /*status*/) {}
void PlayerMovement::Update() {}
