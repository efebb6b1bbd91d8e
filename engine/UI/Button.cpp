/*
 * Passes a pointer click on to onClick if the button is interactable at that moment.
 */
#include "engine/UI/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace Engine::UI
