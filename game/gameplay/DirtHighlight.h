#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

class Cleaner;

// Helps the player find the dirt on the level's item, as the player's options ask:
// - textured dirt (PlayerOptions::DirtTexture): the item's washable materials show the dirt as
//   grain and a matte crust against a glossy clean surface;
// - show remaining dirt (PlayerOptions::ShowRemainingDirt): near the end of a level (the clean
//   level at kNearEndLevel or more), once the player has not sprayed for kIdleSeconds, the dirt
//   left glows for kGlowSeconds (rising and fading), then again after every further idle stretch;
//   a press ends the glow at once and starts the wait over.
// Applied every frame to the materials the item shows, so a switch in the settings takes effect
// at once. Timed in game time (a pause or an ad holds it). Sits with the cleaner. Main thread
// only.
class DirtHighlight : public Engine::Component {
public:
    static constexpr float kNearEndLevel = 0.7f;  // of Cleaner::CleanLevel (1 = the threshold)
    static constexpr float kIdleSeconds = 3.0f;
    static constexpr float kGlowSeconds = 1.5f;

    Engine::Ref<Cleaner> cleaner;

    // The glow now, 0..1.
    float glow() const { return glow_; }

protected:
    void LateUpdate() override;

private:
    // Whether the remaining-dirt hint may run now: the option on, a level being played and
    // nearly done, no spraying.
    bool HintAllowed() const;
    // Sets the look on every washable material of the cleaner's target.
    void Apply(float grain, float glow) const;

    float idle_ = 0.0f;      // seconds of the current idle stretch before the glow
    float glowing_ = -1.0f;  // seconds into the glow, or < 0 when not glowing
    float glow_ = 0.0f;
};
