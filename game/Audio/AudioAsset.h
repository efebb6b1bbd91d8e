#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Audio/eAudioName.h"

namespace Engine {
class AudioClip;
}

namespace Halvek::Audio {

using ClipList = std::vector<std::shared_ptr<const Engine::AudioClip>>;

struct MusicAssetItem {
    std::string _key = "None";  // a label for the editor; not read
    eMusicName key = eMusicName::None;
    ClipList listAudio;
};

struct SoundAssetItem {
    std::string _key = "None";  // a label for the editor; not read
    eSoundName key = eSoundName::None;
    ClipList listAudio;
};

// The clips the service holds from the start (LongSpray and CollectCoin must be here: the gated
// repeats read them without loading). The first item of a name wins.
struct AudioAsset {
    std::vector<MusicAssetItem> musicAsset;
    std::vector<SoundAssetItem> soundAsset;
};

struct TrackAudio {
    std::vector<std::string> resourcePaths;  // Resources paths of AudioClip assets
};

struct SerializerMusic {
    std::string key;  // the name of an eMusicName value, e.g. "BGM"
    TrackAudio track;
};

struct SerializerSound {
    std::string key;  // the name of an eSoundName value
    TrackAudio track;
    bool isFrequently = false;  // not read by the game
};

// The built-in table of every name, loaded on a cache miss from Resources at kResourcePath.
struct AudioTable {
    static constexpr const char* kResourcePath = "AudioTable";
    std::vector<SerializerMusic> musicTracksSerializers;
    std::vector<SerializerSound> soundTracksSerializers;
};

}  // namespace Halvek::Audio
