/*
 * Polls the Escape key on every update and turns a press into a click; Awake first fills an unset
 * button reference from its own object, so Update can rely on it.
 */
#include "game/rewards/AndroidBackButton.h"

#include "engine/Core/GameObject.h"
#include "engine/Platform/Input.h"
#include "engine/UI/Button.h"

void AndroidBackButton::Awake() {
    if (!button) {
        button = gameObject()->GetComponent<Engine::UI::Button>();
    }
}

void AndroidBackButton::Update() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        return;
    }
    Engine::UI::Button* pressed = button.Get();
    if (pressed && pressed->IsInteractable() && pressed->gameObject()->activeInHierarchy()) {
        pressed->onClick.Invoke();
    }
}
