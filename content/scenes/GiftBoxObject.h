#pragma once

#include <memory>

namespace Engine {
class AnimatorController;
}

class GiftBoxController;

namespace Content {

struct LevelSet;

// The gift box's clips: "Idle" (closed) and "Open" (trigger "open"): the box squashes, the lid
// springs up and tumbles off behind, the box bounces; "EventStartOpen" at the start,
// "EventEndOpen" when it is open.
std::shared_ptr<const Engine::AnimatorController> GiftBoxAnimator();
// Seconds of the opening clip.
inline constexpr float kGiftBoxOpenSeconds = 0.9f;

// The level scene's gift box, standing on the work table in front of the turntable (hidden until
// the gift popup shows it): the box and its lid, a collider for taps, and its animator. The box
// and the lid are made when the box is first shown (GiftBoxController::buildBox).
GiftBoxController* BuildGiftBoxObject(const LevelSet& set);

}  // namespace Content
