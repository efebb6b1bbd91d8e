/*
 * Loads the next scene from a routine that polls the operation once a frame, updating whichever of
 * the text and bar is set. If the load cannot be started, the routine ends and the display stays
 * as it was.
 */
#include "game/Canvas/Loader.h"

#include <fmt/format.h>

#include "engine/Core/World.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

void Loader::Start() {
    StartRoutine(LoadScene(), "LoadScene");
}

Engine::Routine Loader::LoadScene() {
    co_await Engine::NextFrame();
    const auto operation = Engine::SceneManager::LoadAsync(sceneName);
    if (!operation) {
        co_return;
    }
    // Held back until the loop below sees 0.9.
    operation->SetAllowSceneActivation(false);
    while (!operation->isDone()) {
        const float progress = operation->progress();
        if (Engine::UI::Text* text = percentText.Get()) {
            // The cast drops the fraction, so 0.456 shows as "45%".
            text->SetText(fmt::format("{}%", static_cast<int>(progress * 100.0f)));
        }
        if (Engine::UI::Image* bar = loadingBar.Get()) {
            bar->SetFillAmount(progress);
        }
        if (progress >= 0.9f) {
            operation->SetAllowSceneActivation(true);
        }
        co_await Engine::NextFrame();
    }
}
