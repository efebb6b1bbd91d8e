#pragma once

#include <any>
#include <string>

#include "engine/Core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace Engine::UI {
class RectTransform;
}

// Short messages that rise from a point of the screen and fade ("SUCCESS REWARD", "Video Ads are
// unavailable at the moment"). Several may be shown at once, each on its own. While enabled it
// also shows the text of every ShowToast event (a string, or a list whose first element is
// one), so services below the interface can ask for a toast. Main thread only.
class ToastMgr : public Halvek::SingletonComponent<ToastMgr> {
public:
    // Where toasts appear.
    Engine::Ref<Engine::UI::RectTransform> posSpawnToast;

    // A toast from the pool under posSpawnToast, showing `text` (none without a template).
    void Show(const std::string& text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowToast(Engine::Component* sender, const std::any& payload);
};
