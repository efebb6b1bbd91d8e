#pragma once

#include <map>
#include <memory>
#include <set>

#include "game/Audio/AudioAsset.h"
#include "game/Audio/eAudioName.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Halvek::Audio {

class MixerAudioManager;

// Plays named effects and music for the whole game on the AudioPlayer's two sources. Names come
// from the preloaded AudioAsset, or on first use from the AudioTable resource, and stay cached.
// A name without clips is logged once and plays nothing. Volumes live in GameData; the mixer
// mirrors them. Main thread only.
class AudioManager : public Halvek::SingletonComponent<AudioManager> {
public:
    // Set by the scene builder before Awake; may stay unset (then everything comes from the table).
    std::shared_ptr<const AudioAsset> Serializers;
    std::map<eMusicName, ClipList> MusicTracks;
    std::map<eSoundName, ClipList> SoundTracks;
    // The gates of the two repeating sounds; closed only while their routine waits.
    bool canSpray = true;
    bool canCoin = true;

    // Read from the AudioPlayer on every call; null when it (or the part) is missing.
    MixerAudioManager* mixerAudioManager() const;
    Engine::AudioSource* musicSpeaker() const;
    Engine::AudioSource* soundSpeaker() const;

    // One random clip of the name, once, on the effects source; one-shots overlap.
    void Shot(eSoundName name, float volume = 1.0f);
    void Shot(std::shared_ptr<const Engine::AudioClip> clip, float volume = 1.0f);
    // The clip at `index` of the name's list; an index outside the list logs an error.
    void ShotWithIndex(eSoundName name, int index, float volume = 1.0f);
    // LongSpray back to back: a new clip starts only once the previous one's length has passed.
    // `volume` is not used (the clip plays at 1).
    void ShotSpray(float volume = 1.0f);
    // Stops the spray repeat and opens its gate; with `stopSound` stops the effects source, which
    // cuts every effect in progress.
    void StopSpray(bool stopSound);
    // CollectCoin at most once every 0.05 s of game time however often it is called.
    void ShotCoin(float volume = 1.0f);
    void StopCoin(bool stopSound);

    // A random clip of the name from its beginning on the music source (always restarts), then
    // the source's looping set to `loop`.
    void PlayMusic(eMusicName name, bool loop = true);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    // Cuts every one-shot in progress.
    void StopSFX();
    bool IsSameMusicClip(const std::shared_ptr<const Engine::AudioClip>& clip) const;
    // One random clip of the name; null when it has none.
    std::shared_ptr<const Engine::AudioClip> GetAudioClip(eMusicName name);
    std::shared_ptr<const Engine::AudioClip> GetAudioClip(eSoundName name);

    // Store the volume in GameData, then apply it.
    void SetMasterVolume(float value);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    // Apply only.
    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSFXVolume(float value);
    // Store the flag, then set the matching volume to 0 or 1 (not back to an earlier level).
    void Mute(bool value);
    void SetMusic(bool value);
    void SetSFX(bool value);
    // Fades the music parameter, only while GameData's Music flag is on.
    void Fade(float volume, float duration);
    void ChangePitch(float pitch);

protected:
    void Awake() override;
    void Start() override;

private:
    const ClipList& EnsureLoaded(eMusicName name);
    const ClipList& EnsureLoaded(eSoundName name);
    // A random clip of `list`, or null (logged once for `label`) when it is empty.
    std::shared_ptr<const Engine::AudioClip> Pick(const ClipList& list, std::string_view label);
    Engine::Routine ShootStray();
    Engine::Routine ShootCoin();

    std::set<std::string, std::less<>> reportedEmpty_;
};

}  // namespace Halvek::Audio
