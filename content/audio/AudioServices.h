#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Transform;
}

namespace Halvek::Audio {
class AudioManager;
class AudioPlayer;
struct AudioAsset;
struct AudioTable;
enum class eSoundName : std::int32_t;
enum class eMusicName : std::int32_t;
}  // namespace Halvek::Audio

namespace Content {

struct AudioServices {
    Halvek::Audio::AudioManager* manager = nullptr;
    Halvek::Audio::AudioPlayer* player = nullptr;
};

// The Resources path of a name's synthesised clip ("Audio/LongSpray"), read lazily from
// <assetsPath>/audio/<Name>.ogg (an effect decoded when it first plays, music streamed).
std::string AudioClipPath(Halvek::Audio::eSoundName name);
std::string AudioClipPath(Halvek::Audio::eMusicName name);

// Registers every sound and music clip and the "AudioTable" naming each of them (idempotent).
void RegisterAudioResources();

// The table: every eSoundName and eMusicName but None, each with its one clip.
std::shared_ptr<Halvek::Audio::AudioTable> MakeAudioTable();
// The preloaded clips: the two gated repeats (LongSpray, CollectCoin), the button click and the
// background music, which play often or at once at start.
std::shared_ptr<Halvek::Audio::AudioAsset> MakeAudioAsset();

// Adds the audio service to the scene being built: an "AudioManager" object with the asset and an
// "AudioPlayer" object holding the mixer (exposed "Master", "Music" and "SoundFX", the last two
// under the master) and its two sources, "MusicSpeaker" and "SoundSpeaker". Registers the
// resources first.
AudioServices BuildAudioServices(Engine::Transform* parent = nullptr);

}  // namespace Content
