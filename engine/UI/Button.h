#pragma once

#include "engine/Core/Delegate.h"
#include "engine/UI/Selectable.h"

namespace Engine::UI {

// A push button: a click (press and release on it, no drag) while interactable calls onClick.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine::UI
