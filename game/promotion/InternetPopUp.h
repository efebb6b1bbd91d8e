#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class Button;
}

// The no-connection panel: its retry button hides it once the network is reachable again.
class InternetPopUp : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> retryButton;

    void OnRetry();

protected:
    void Awake() override;
};
