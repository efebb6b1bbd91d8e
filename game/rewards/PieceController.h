#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Sprite.h"
#include "game/rewards/SpinConfigResources.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

// The label of one piece of the lucky wheel: the prize's icon and amount. Main thread only.
class PieceController : public Engine::Component {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Image> img_icon;
    Engine::Ref<Engine::UI::Text> txt_value;
    Engine::SpriteRef coinIcon, diamondIcon, gunIcon, knifeIcon, hammerIcon, skinIcon;

    // --- State ---
    DuraVediZozave::Spin::SpinInfo itemSpin;
    // Coins shown on an item piece whose kind is all owned (the wheel's asset sets it).
    int coinRewardFullSkin = 0;

    void Setup(const DuraVediZozave::Spin::SpinInfo& info);
    // Icon and text from the piece's prize: the amount for coins and diamonds, the tool's icon
    // while one of its kind is locked (else the coins paid instead), the skin icon for a skin.
    void UpdateDisplay();

private:
    void Show(const Engine::SpriteRef& icon, const std::string& text);
};
