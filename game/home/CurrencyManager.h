#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

// The currency bar of a screen that shows balances: the coin and diamond counters (TextData)
// and a settings button. The coin button opens the free-coin popup; the diamond and settings
// buttons of the bar do nothing. While the bar is shown its counter icons are the targets of
// the reward flights of their type. Popups that pay coins keep their bar in a field named
// `currency` and pass its posCoin to the effect. Main thread only.
class CurrencyManager : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> coinButton;
    Engine::Ref<Engine::UI::Button> diamondButton;
    Engine::Ref<Engine::UI::Button> settingButton;
    // The coin counter's icon: where coin flights end.
    Engine::Ref<Engine::UI::RectTransform> posCoin;
    // The diamond counter's icon: where diamond flights end.
    Engine::Ref<Engine::UI::RectTransform> posDiamond;

    // Opens the free-coin popup ("MoreCoin"); while the game has no such screen it warns once.
    void OnClickCoin();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
