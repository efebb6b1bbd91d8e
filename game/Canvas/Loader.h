#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

// A plain progress-bar loader: a frame after it starts it loads the game's second scene in the
// background, shows the progress as "NN%" and on the bar, and lets the scene activate once the
// progress reaches 0.9. Main thread only.
class Loader : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> percentText;
    Engine::Ref<Engine::UI::Image> loadingBar;
    // The scene after the splash in the game's scene order (scenes are loaded by name here).
    std::string sceneName = "GamePlay";

protected:
    void Start() override;

private:
    Engine::Routine LoadScene();
};
