#pragma once

namespace Engine {
class AnimatorController;
}

#include <memory>

#include <glm/glm.hpp>

class HomeManager;

namespace Content {

struct LevelSet;

// The auction hall, far behind the work table and hidden until the auction view shows it: a
// stage under red curtains with spotlights, the podium the relic stands on, the audience's
// heads in front, and two auctioneers behind their lectern (the first up to level index 19, the
// second from 20), each a figure modelled in code with a gavel and the auctioneer's animations.
// The hall is built by the first auction view, not with the scene: this sets the home manager's
// buildAuctionRoom, which builds it under the level set's root (its poses beside the camera rig)
// and sets the home manager's auction room, camAuctionPos and auctionFOV. The first build of its
// models in a run takes about a frame; the relic popup's way in shows the hall under the loading
// cover. Call after the level set and the home manager are made.
void DeferAuctionHall(const LevelSet& set, HomeManager& home);

// The auctioneer's animation set: "Idle" (looping), "Sell" on the trigger (the gavel rises and
// falls: EventHammerTouch at the hit, EventDoneHammer when it is put down), then "Victory0" or
// "Victory1" by the integer "vic" (0 or 1), each ending with EventDoneVictory.
std::shared_ptr<const Engine::AnimatorController> AuctioneerAnimator();

// Seconds into "Sell" of the hit and of the gavel put down; the length of each celebration.
inline constexpr float kGavelHitSeconds = 0.55f;
inline constexpr float kGavelDoneSeconds = 1.0f;
// The middle of the sound block's top, in the lectern's space, and the middle of the gavel's
// head (kGavelHeadRadius round), in the gavel's: the head comes down on the block at
// kGavelHitSeconds.
inline constexpr glm::vec3 kSoundBlockTop{0.8f, 1.54f, 0.1f};
inline constexpr glm::vec3 kGavelHead{0.0f, 0.0f, -0.62f};
inline constexpr float kGavelHeadRadius = 0.13f;
inline constexpr float kVictorySeconds = 1.6f;

}  // namespace Content
