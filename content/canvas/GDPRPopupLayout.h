#pragma once

namespace Engine {
class Transform;
}

class GDPRPopup;

namespace Content {

// The consent panel of the first start over the splash: "YOUR PRIVACY" on a ribbon, the shield,
// what the game does with the player's data, the "Privacy Policy" link, and "ACCEPT" and
// "DECLINE". Built under `parent` (the splash's safe area), full screen, dimming what is behind.
GDPRPopup* BuildGDPRPopup(Engine::Transform* parent);

}  // namespace Content
