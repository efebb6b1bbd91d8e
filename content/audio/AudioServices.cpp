/*
 * Publishes the game's sounds as named resources and builds the objects that play them. Each enum
 * value's text gives the resource path, the file name and the table entry, so a clip is found by
 * its enum name alone. Registration stores loaders, not audio; the table then refers to the clips
 * by path, while the preloaded asset holds the loaded clips themselves. BuildAudioServices
 * registers first, since filling that asset looks the clips up by path, and then wires mixer,
 * speakers, player and manager together.
 */
#include "content/audio/AudioServices.h"

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Platform/Application.h"
#include "game/Audio/AudioAsset.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioPlayer.h"
#include "game/Audio/MixerAudioManager.h"
#include "game/Audio/eAudioName.h"

namespace Content {

using namespace Halvek::Audio;

namespace {

std::string ClipPathOf(std::string_view name) {
    return "Audio/" + std::string(name);
}

// Every clip ships as Ogg Vorbis: music is streamed, an effect decoded whole when it first plays.
void RegisterClip(std::string_view name, Engine::VorbisPlayback playback) {
    const std::string path = ClipPathOf(name);
    const std::string file = std::string(name) + ".ogg";
    // The loader runs later, when the clip is first asked for, so it captures its own copies of
    // the file name and playback mode. The assets folder is also read at that moment, not at
    // registration.
    Engine::Resources::RegisterLazy<Engine::AudioClip>(path, [file, playback] {
        return Engine::AudioClip::TryLoad(Engine::Application::assetsPath() / "audio" / file,
                                          playback);
    });
}

// Gives a list of one clip, or an empty list when loading fails, so callers never receive a null
// entry.
ClipList Clips(std::string_view name) {
    ClipList clips;
    if (auto clip = Engine::Resources::Load<Engine::AudioClip>(ClipPathOf(name))) {
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace

std::string AudioClipPath(eSoundName name) {
    return ClipPathOf(ToString(name));
}
std::string AudioClipPath(eMusicName name) {
    return ClipPathOf(ToString(name));
}

std::shared_ptr<AudioTable> MakeAudioTable() {
    auto table = std::make_shared<AudioTable>();
    // Starting at 1 skips the None value. The cast relies on the enum values running without gaps
    // up to the count.
    for (int i = 1; i < kSoundNameCount; ++i) {
        const auto name = static_cast<eSoundName>(i);
        // These are the same three effects that MakeAudioAsset preloads; keep the two lists in
        // step when one changes.
        const bool frequent = name == eSoundName::ButtonClick || name == eSoundName::LongSpray ||
                              name == eSoundName::CollectCoin;
        table->soundTracksSerializers.push_back(
            {std::string(ToString(name)), {{AudioClipPath(name)}}, frequent});
    }
    for (int i = 1; i < kMusicNameCount; ++i) {
        const auto name = static_cast<eMusicName>(i);
        table->musicTracksSerializers.push_back(
            {std::string(ToString(name)), {{AudioClipPath(name)}}});
    }
    return table;
}

void RegisterAudioResources() {
    // The table is registered last, below, so finding it means that all the clips went in before
    // it, and a second call can return at once.
    if (Engine::Resources::Exists(AudioTable::kResourcePath)) {
        return;
    }
    for (int i = 1; i < kSoundNameCount; ++i) {
        RegisterClip(ToString(static_cast<eSoundName>(i)),
                     Engine::VorbisPlayback::DecodedOnFirstUse);
    }
    for (int i = 1; i < kMusicNameCount; ++i) {
        RegisterClip(ToString(static_cast<eMusicName>(i)), Engine::VorbisPlayback::Streamed);
    }
    Engine::Resources::Register<AudioTable>(AudioTable::kResourcePath, MakeAudioTable());
}

std::shared_ptr<AudioAsset> MakeAudioAsset() {
    auto asset = std::make_shared<AudioAsset>();
    for (eSoundName name :
         {eSoundName::LongSpray, eSoundName::CollectCoin, eSoundName::ButtonClick}) {
        asset->soundAsset.push_back({std::string(ToString(name)), name, Clips(ToString(name))});
    }
    asset->musicAsset.push_back({"BGM", eMusicName::BGM, Clips(ToString(eMusicName::BGM))});
    return asset;
}

AudioServices BuildAudioServices(Engine::Transform* parent) {
    RegisterAudioResources();
    // Wired before Awake, as an editor would have saved them.
    Engine::World::BuildScope scope(Engine::World::Current());
    AudioServices services;

    auto mixer = Engine::AudioMixer::Create("MasterMixer", "Master");
    mixer->ExposeVolume("Master", mixer->masterGroup());
    auto musicGroup = mixer->AddGroup("Music");
    auto soundGroup = mixer->AddGroup("SoundFX");
    mixer->ExposeVolume("Music", musicGroup);
    mixer->ExposeVolume("SoundFX", soundGroup);

    Engine::GameObject* playerObject = Engine::GameObject::Create("AudioPlayer", parent);
    // The mixer manager and both speakers are created before the player component, because the
    // player is then handed pointers to all three.
    auto* mixerManager = playerObject->AddComponent<MixerAudioManager>();
    mixerManager->masterMixer = mixer;
    auto* music = Engine::GameObject::Create("MusicSpeaker", playerObject->transform())
                      ->AddComponent<Engine::AudioSource>();
    music->SetOutputAudioMixerGroup(musicGroup);
    // Music repeats until it is stopped or replaced; the effect speaker is left without this
    // setting.
    music->SetLoop(true);
    auto* sound = Engine::GameObject::Create("SoundSpeaker", playerObject->transform())
                      ->AddComponent<Engine::AudioSource>();
    sound->SetOutputAudioMixerGroup(soundGroup);
    services.player = playerObject->AddComponent<AudioPlayer>();
    services.player->mixerAudioManager = mixerManager;
    services.player->musicSpeaker = music;
    services.player->soundSpeaker = sound;

    // The manager sits on its own object beside the player and is given the preloaded clips. The
    // returned struct holds plain pointers and owns neither component.
    services.manager =
        Engine::GameObject::Create("AudioManager", parent)->AddComponent<AudioManager>();
    services.manager->Serializers = MakeAudioAsset();
    return services;
}

}  // namespace Content
