#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

class Cleaner;

// Helps the player find the dirt on the level's item, as the player's options ask: with textured
// dirt (PlayerOptions::DirtTexture) the item's washable materials show the dirt as grain and a
// matte crust against a glossy clean surface. Applied every frame to the materials the item shows,
// so a switch in the settings takes effect at once. Sits with the cleaner. Main thread only.
class DirtHighlight : public Engine::Component {
public:
    Engine::Ref<Cleaner> cleaner;

protected:
    void LateUpdate() override;

private:
    // Sets the look on every washable material of the cleaner's target.
    void Apply(float grain) const;
};
