#pragma once

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Ref.h"
#include "game/Audio/MixerAudioManager.h"
#include "game/core/SingletonComponent.h"

namespace Halvek::Audio {

// Holds the mixer and the two sources the audio service plays on; wired by the scene builder.
class AudioPlayer : public Halvek::SingletonComponent<AudioPlayer> {
public:
    Engine::Ref<MixerAudioManager> mixerAudioManager;
    Engine::Ref<Engine::AudioSource> musicSpeaker;  // routed to the "Music" group
    Engine::Ref<Engine::AudioSource> soundSpeaker;  // routed to the "SoundFX" group
};

}  // namespace Halvek::Audio
