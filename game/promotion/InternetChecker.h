#pragma once

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "game/core/SingletonComponent.h"

// The offline watchdog: while the remote switch NoInternetBlock is on, shows its blocking panel
// whenever the device reports no network (when it starts, on every frame while the panel is
// hidden, and when the app regains focus). The panel's retry button hides it once the network
// is back.
class InternetChecker : public Halvek::SingletonComponent<InternetChecker> {
public:
    Engine::Ref<Engine::GameObject> noInternetPopup;

    // Shows the panel when there is no network.
    void Check();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
};
