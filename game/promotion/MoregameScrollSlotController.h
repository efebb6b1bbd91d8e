#pragma once

#include <memory>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/promotion/MoregameInfor.h"

namespace Engine {
class Texture;
}
namespace Engine::UI {
class Button;
class RawImage;
}  // namespace Engine::UI

// One icon of the victory strip: shows its game's icon and opens the game when tapped.
class MoregameScrollSlotController : public Engine::Component {
public:
    MoregameInfor info;
    Engine::Ref<Engine::UI::RawImage> iconImage;
    Engine::Ref<Engine::UI::Button> slotButton;

    // Shows the game with its icon and reports the impression.
    void SetInfo(const MoregameInfor& game, std::shared_ptr<Engine::Texture> icon);
    void OnClick();

protected:
    void Awake() override;
};
