#pragma once

#include "game/gameplay/CrackObjectController.h"

// The rock variant of tap-to-crack: every release also plays the crackle once more.
class RockController : public CrackObjectController {
public:
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
};
