#pragma once

#include <string>

#include "engine/Core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace Engine::UI {
class RectTransform;
}

// Short messages that rise from a point of the screen and fade ("SUCCESS REWARD", "Video Ads are
// unavailable at the moment"). Several may be shown at once, each on its own. Main thread only.
class ToastMgr : public Halvek::SingletonComponent<ToastMgr> {
public:
    // Where toasts appear.
    Engine::Ref<Engine::UI::RectTransform> posSpawnToast;

    // A toast from the pool under posSpawnToast, showing `text` (none without a template).
    void Show(const std::string& text);
};
