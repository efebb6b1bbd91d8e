#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Audio/AudioObjectController.h"
#include "game/Audio/eAudioName.h"

namespace Halvek::Audio {

// A scene emitter: each time its object becomes active it plays `soundName` on `audioControl`,
// as the source's own repeating clip when `loop` is set, else as a one-shot.
class SetAudioEnable : public Engine::Component {
public:
    Engine::Ref<AudioObjectController> audioControl;
    eSoundName soundName = eSoundName::None;
    bool loop = false;
    float spatialBlendStart = 1.0f;

protected:
    void OnEnable() override;
};

}  // namespace Halvek::Audio
