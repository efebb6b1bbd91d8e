/*
 * Picks the drag gesture once at start; later type changes aren't applied.
 */
#include "game/home/HandTutController.h"

#include "engine/Animation/Animator.h"

void HandTutController::Start() {
    if (Engine::Animator* a = animator.Get()) {
        a->SetBool("dragHorizontal", handTutType == HandTutType::DragHorizontal);
    }
}
