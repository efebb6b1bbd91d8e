/*
 * Sets the blend and looping on the assigned controller before playing, so the sound starts with
 * them; without a controller, enabling does nothing.
 */
#include "game/Audio/SetAudioEnable.h"

#include "game/Audio/AudioObjectController.h"

namespace Halvek::Audio {

void SetAudioEnable::OnEnable() {
    AudioObjectController* control = audioControl.Get();
    if (!control) {
        return;
    }
    control->SetSpatialBlend(spatialBlendStart);
    control->SetLoop(loop);
    if (loop) {
        control->ShotAudioClip(soundName);
    } else {
        control->ShotAudioClipNoAdd(soundName);
    }
}

}  // namespace Halvek::Audio
