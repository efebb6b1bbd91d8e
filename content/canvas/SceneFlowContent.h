#pragma once

#include <memory>

namespace Engine {
class AnimatorController;
class Transform;
}  // namespace Engine

class SceneLoadManager;

namespace Content {

// The transition overlay's state machine: "LoadingTransitionIdle" (overlay hidden) and a cover
// ("In") and uncover ("Out") state for each of the three types, played by name. Type 1 slides a
// curtain down and back up, type 2 fades in a cover with the filling bar, type 3 fades a plain
// cover. Cover clips end with "EndLoadingInAnimEvent", uncover clips with
// "EndLoadingOutAnimEvent". The clips run on real time.
std::shared_ptr<const Engine::AnimatorController> LoadingTransitionAnimator();

// Seconds of the clips.
inline constexpr float kCoverSeconds = 0.35f;
inline constexpr float kUncoverSeconds = 0.35f;

// Adds the persistent scene loader with its transition overlay (a canvas over every other) to
// the scene being built, under `parent` when given. A later copy destroys itself.
SceneLoadManager* BuildSceneFlowServices(Engine::Transform* parent = nullptr);

}  // namespace Content
