#pragma once

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class RectTransform;
}
}  // namespace Engine

namespace Content {

// The services that live for the whole run, under one root kept across scene loads (the
// engine's keep-across-loads mechanism, through the DontDestroy component on the root):
// catalogues and player data, the remote configuration and tracking, the ads facade with its
// adapters and the time manager, audio, pools, the scene loader with its overlay, and the
// persistent interface layer, and the reward effects. A GamePlay reload rebuilds only its own scene
// objects.
struct RunServices {
    Engine::GameObject* root = nullptr;
    // Where the ads facade and its adapters hang; network adapters go here too.
    Engine::Transform* ads = nullptr;
    // A screen-space layer above the scene's screens and below the ads and the transition
    // overlay, for interface that outlives a scene (reward effects, the currency bar).
    Engine::UI::RectTransform* persistentLayer = nullptr;
};

// Builds the run's services once per world: the first call (the splash, or a GamePlay that was
// loaded first) builds them, later calls return the same handles. A service added to the run is
// added here, under `root` (or `ads` / `persistentLayer`).
RunServices BuildRunServices();

}  // namespace Content
