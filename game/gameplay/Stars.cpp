#include "game/gameplay/Stars.h"

// Placeholder bodies: each is replaced by its real implementation.
void Stars::Show(int /*amount*/) {}
void Stars::Hide() {}
void Stars::OnEnable() {}
Engine::Routine Stars::ShowRoutine(int /*count*/) {
    co_return;
}
