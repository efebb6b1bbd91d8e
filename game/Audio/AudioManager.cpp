/*
 * Turns audio names into clips and plays them on the sources held by AudioPlayer. A name goes to
 * EnsureLoaded, which returns its cached list or fills it from the table; Pick then chooses a clip
 * and a speaker plays it. The two gated repeats skip EnsureLoaded and read SoundTracks directly,
 * so they play only what is already cached. Set calls write a volume to GameData and then to the
 * mixer, while Change calls reach the mixer alone. Awake clears and refills both caches, and Start
 * sends the stored volumes to the mixer.
 */
#include "game/Audio/AudioManager.h"

#include <string>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/Resources.h"
#include "game/Audio/AudioPlayer.h"
#include "game/Audio/MixerAudioManager.h"
#include "game/GameData/Scripts/GameData.h"

namespace Halvek::Audio {

namespace {

AudioPlayer* Player() {
    return AudioPlayer::Instance();
}

// The clips of the table's first entry named `key`; empty when the table or the entry is missing.
template <class Serializer>
ClipList LoadFromTable(const std::vector<Serializer>& list, std::string_view key) {
    ClipList clips;
    for (const Serializer& entry : list) {
        if (entry.key != key) {
            continue;
        }
        for (const std::string& path : entry.track.resourcePaths) {
            // A path that fails to load is skipped, so later clips move down: if the second of
            // three paths is missing, the third path becomes index 1 for ShotWithIndex.
            if (auto clip = Engine::Resources::Load<Engine::AudioClip>(path)) {
                clips.push_back(std::move(clip));
            } else {
                Engine::Log::Warning("AudioTable: no clip at {} for {}", path, key);
            }
        }
        // A later entry with the same key is not tried, even if none of this one's clips loaded.
        break;
    }
    return clips;
}

}  // namespace

MixerAudioManager* AudioManager::mixerAudioManager() const {
    AudioPlayer* player = Player();
    return player ? player->mixerAudioManager.Get() : nullptr;
}
Engine::AudioSource* AudioManager::musicSpeaker() const {
    AudioPlayer* player = Player();
    return player ? player->musicSpeaker.Get() : nullptr;
}
Engine::AudioSource* AudioManager::soundSpeaker() const {
    AudioPlayer* player = Player();
    return player ? player->soundSpeaker.Get() : nullptr;
}

void AudioManager::Awake() {
    SingletonComponent::Awake();
    MusicTracks.clear();
    SoundTracks.clear();
    if (!Serializers) {
        return;
    }
    for (const MusicAssetItem& item : Serializers->musicAsset) {
        // try_emplace leaves an existing key alone, which makes the first item win. An item with
        // an empty list still claims its name, so EnsureLoaded will not turn to the table for it.
        MusicTracks.try_emplace(item.key, item.listAudio);
    }
    for (const SoundAssetItem& item : Serializers->soundAsset) {
        SoundTracks.try_emplace(item.key, item.listAudio);
    }
}

void AudioManager::Start() {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    ChangeMasterVolume(data->MasterVolume());
    ChangeMusicVolume(data->MusicVolume());
    ChangeSFXVolume(data->SoundFXVolume());
}

// The returned reference points into the map. Adding other names does not move it, but it ends
// when the entry is erased or the map is cleared.
const ClipList& AudioManager::EnsureLoaded(eMusicName name) {
    if (auto found = MusicTracks.find(name); found != MusicTracks.end()) {
        return found->second;
    }
    auto table = Engine::Resources::Load<AudioTable>(AudioTable::kResourcePath);
    ClipList clips;
    if (table) {
        clips = LoadFromTable(table->musicTracksSerializers, ToString(name));
    } else {
        Engine::Log::Error("AudioTable is missing from the resources");
    }
    // An empty result is cached too, so a name without a table entry, or a missing table, costs
    // one lookup and not one per play.
    return MusicTracks.emplace(name, std::move(clips)).first->second;
}

const ClipList& AudioManager::EnsureLoaded(eSoundName name) {
    if (auto found = SoundTracks.find(name); found != SoundTracks.end()) {
        return found->second;
    }
    auto table = Engine::Resources::Load<AudioTable>(AudioTable::kResourcePath);
    ClipList clips;
    if (table) {
        clips = LoadFromTable(table->soundTracksSerializers, ToString(name));
    } else {
        Engine::Log::Error("AudioTable is missing from the resources");
    }
    return SoundTracks.emplace(name, std::move(clips)).first->second;
}

std::shared_ptr<const Engine::AudioClip> AudioManager::Pick(const ClipList& list,
                                                            std::string_view label) {
    if (list.empty()) {
        // emplace reports true only for a label not yet in the set, so an effect without clips
        // that is requested every frame logs a single line.
        if (reportedEmpty_.emplace(label).second) {
            Engine::Log::Warning("Audio: no clip for {}", label);
        }
        return nullptr;
    }
    return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

void AudioManager::Shot(eSoundName name, float volume) {
    Shot(Pick(EnsureLoaded(name), ToString(name)), volume);
}

void AudioManager::Shot(std::shared_ptr<const Engine::AudioClip> clip, float volume) {
    Engine::AudioSource* speaker = soundSpeaker();
    if (!clip || !speaker) {
        return;
    }
    speaker->PlayOneShot(std::move(clip), volume);
}

// Does not go through Pick, so with an empty list every call logs. With 3 clips, indexes 0 to 2
// play and 3 is refused.
void AudioManager::ShotWithIndex(eSoundName name, int index, float volume) {
    const ClipList& list = EnsureLoaded(name);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        Engine::Log::Error("Audio: {} has no clip at index {} ({} clips)", ToString(name), index,
                           list.size());
        return;
    }
    Shot(list[static_cast<std::size_t>(index)], volume);
}

// Closes the gate, plays one clip, waits for its length and opens the gate. Without a clip there
// is no wait, so the next ShotSpray tries again at once.
Engine::Routine AudioManager::ShootStray() {
    canSpray = false;
    auto found = SoundTracks.find(eSoundName::LongSpray);
    auto clip = Pick(found != SoundTracks.end() ? found->second : ClipList{}, "LongSpray");
    if (clip) {
        Shot(clip, 1.0f);
        co_await Engine::Wait(clip->length());
    }
    canSpray = true;
}

Engine::Routine AudioManager::ShootCoin() {
    canCoin = false;
    auto found = SoundTracks.find(eSoundName::CollectCoin);
    if (auto clip = Pick(found != SoundTracks.end() ? found->second : ClipList{}, "CollectCoin")) {
        Shot(std::move(clip), 1.0f);
    }
    // The wait stands outside the if, so the gate stays closed for this time even when no clip was
    // found. A second ShotCoin 0.02 s after the first is dropped, not queued.
    co_await Engine::Wait(0.05);
    canCoin = true;
}

void AudioManager::ShotSpray(float /*volume*/) {
    if (canSpray) {
        StartRoutine(ShootStray(), "IShootStray");
    }
}

void AudioManager::StopSpray(bool stopSound) {
    StopRoutine("IShootStray");
    if (stopSound) {
        StopSFX();
    }
    // A routine stopped during its wait never reaches its own last line, so the gate must be
    // opened here or later ShotSpray calls would do nothing.
    canSpray = true;
}

void AudioManager::ShotCoin(float /*volume*/) {
    if (canCoin) {
        StartRoutine(ShootCoin(), "IShootCoin");
    }
}

void AudioManager::StopCoin(bool stopSound) {
    StopRoutine("IShootCoin");
    if (stopSound) {
        StopSFX();
    }
    // Needed for the same reason as in StopSpray: the stopped routine can no longer open its gate.
    canCoin = true;
}

void AudioManager::PlayMusic(eMusicName name, bool loop) {
    auto clip = Pick(EnsureLoaded(name), ToString(name));
    Engine::AudioSource* speaker = musicSpeaker();
    // When the name has no clip, the music already playing goes on untouched.
    if (!clip || !speaker) {
        return;
    }
    speaker->SetClip(std::move(clip));
    speaker->Play();
    speaker->SetLoop(loop);
}

void AudioManager::PauseMusic() {
    if (auto* speaker = musicSpeaker()) {
        speaker->Pause();
    }
}
void AudioManager::ResumeMusic() {
    if (auto* speaker = musicSpeaker()) {
        speaker->UnPause();
    }
}
void AudioManager::StopMusic() {
    if (auto* speaker = musicSpeaker()) {
        speaker->Stop();
    }
}
void AudioManager::StopSFX() {
    if (auto* speaker = soundSpeaker()) {
        speaker->Stop();
    }
}

bool AudioManager::IsSameMusicClip(const std::shared_ptr<const Engine::AudioClip>& clip) const {
    Engine::AudioSource* speaker = musicSpeaker();
    // Compares pointers, not names. The middle test keeps a null argument from matching a source
    // that has no clip.
    return speaker && speaker->clip() && speaker->clip() == clip;
}

// Each call picks anew, so for a name with several clips the result may differ from the clip
// PlayMusic chose.
std::shared_ptr<const Engine::AudioClip> AudioManager::GetAudioClip(eMusicName name) {
    return Pick(EnsureLoaded(name), ToString(name));
}
std::shared_ptr<const Engine::AudioClip> AudioManager::GetAudioClip(eSoundName name) {
    return Pick(EnsureLoaded(name), ToString(name));
}

void AudioManager::SetMasterVolume(float value) {
    if (GameData* data = GameData::Instance()) {
        data->SetMasterVolume(value);
    }
    ChangeMasterVolume(value);
}
void AudioManager::SetMusicVolume(float value) {
    if (GameData* data = GameData::Instance()) {
        data->SetMusicVolume(value);
    }
    ChangeMusicVolume(value);
}
void AudioManager::SetSFXVolume(float value) {
    if (GameData* data = GameData::Instance()) {
        data->SetSoundFXVolume(value);
    }
    ChangeSFXVolume(value);
}

void AudioManager::ChangeMasterVolume(float value) {
    if (auto* mixer = mixerAudioManager()) {
        mixer->ChangeMasterVolume(value);
    }
}
void AudioManager::ChangeMusicVolume(float value) {
    if (auto* mixer = mixerAudioManager()) {
        mixer->ChangeMusicVolume(value);
    }
}
void AudioManager::ChangeSFXVolume(float value) {
    if (auto* mixer = mixerAudioManager()) {
        mixer->ChangeSFXVolume(value);
    }
}

// Here true means silent, while in SetMusic and SetSFX true means audible. The 0 or 1 goes through
// SetMasterVolume, so it also replaces the master volume stored in GameData.
void AudioManager::Mute(bool value) {
    if (GameData* data = GameData::Instance()) {
        data->SetMuteAll(value);
    }
    SetMasterVolume(value ? 0.0f : 1.0f);
}
void AudioManager::SetMusic(bool value) {
    if (GameData* data = GameData::Instance()) {
        data->SetMusic(value);
    }
    SetMusicVolume(value ? 1.0f : 0.0f);
}
void AudioManager::SetSFX(bool value) {
    if (GameData* data = GameData::Instance()) {
        data->SetSoundFX(value);
    }
    SetSFXVolume(value ? 1.0f : 0.0f);
}

void AudioManager::Fade(float volume, float duration) {
    GameData* data = GameData::Instance();
    if (!data || !data->Music()) {
        return;
    }
    // The faded level goes to the mixer only; GameData keeps its stored music volume.
    if (auto* mixer = mixerAudioManager()) {
        mixer->FadeMusicVolume(volume, duration);
    }
}

void AudioManager::ChangePitch(float pitch) {
    if (auto* speaker = musicSpeaker()) {
        speaker->SetPitch(pitch);
    }
}

}  // namespace Halvek::Audio
