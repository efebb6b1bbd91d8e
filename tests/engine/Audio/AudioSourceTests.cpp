#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// A tone of `seconds` at `amplitude`, 48 kHz mono.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds, float amplitude = 0.5f) {
    const int rate = 48000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f *
                                          static_cast<float>(i) / rate);
    }
    return AudioClip::Create(name, 1, rate, std::move(samples));
}

double Rms(const std::vector<float>& samples, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return samples.size() > from ? std::sqrt(sum / static_cast<double>(samples.size() - from))
                                 : 0.0;
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        mixer->ExposeVolume("Master", mixer->masterGroup());
        mixer->ExposeVolume("Music", mixer->AddGroup("Music"));
        mixer->ExposeVolume("SoundFX", mixer->AddGroup("SoundFX"));
        effects->SetOutputAudioMixerGroup(mixer->FindGroup("SoundFX"));
        music->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    }

    HeadlessAudioBackend& recorder() { return *AudioSystem::Get().headless(); }

    Testing::TestWorld test;
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("MasterMixer");
    AudioSource* effects = GameObject::Create("Effects")->AddComponent<AudioSource>();
    AudioSource* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> tone = Tone("Tone", 2.0f);
};

// The exposed decibel parameters scale what really comes out: the mixed output's level follows
// the gain of every group up to the master and the listener's volume.
TEST_F(AudioSourceTest, MixerDecibelsScaleTheOutputLevel) {
    recorder().StartCapture();
    effects->SetClip(tone);
    effects->SetLoop(true);
    effects->Play();
    test.Step(6, 0.05);
    const double reference = Rms(recorder().capture());
    ASSERT_NEAR(reference, 0.5 / std::sqrt(2.0), 1e-3);

    struct Case {
        float master, soundFx, listener;
        double ratio;
    };
    for (const Case c : {Case{0.0f, -6.0206f, 1.0f, 0.5}, Case{0.0f, -20.0f, 1.0f, 0.1},
                         Case{-6.0206f, -6.0206f, 1.0f, 0.25}, Case{0.0f, 0.0f, 0.5f, 0.5},
                         Case{0.0f, -80.0f, 1.0f, 0.0}, Case{-80.0f, 0.0f, 1.0f, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.soundFx << " " << c.listener);
        mixer->SetFloat("Master", c.master);
        mixer->SetFloat("SoundFX", c.soundFx);
        AudioListener::SetVolume(c.listener);
        test.Step();  // the new gains apply from the end of this frame
        recorder().StartCapture();
        test.Step(6, 0.05);
        EXPECT_NEAR(Rms(recorder().capture()), reference * c.ratio, 1e-3);
    }
    // The music group is not the effects' group: turning it down changes nothing here.
    mixer->SetFloat("Master", 0.0f);
    mixer->SetFloat("SoundFX", 0.0f);
    mixer->SetFloat("Music", -80.0f);
    AudioListener::SetVolume(1.0f);
    effects->SetVolume(0.5f);
    test.Step();
    recorder().StartCapture();
    test.Step(6, 0.05);
    EXPECT_NEAR(Rms(recorder().capture()), reference * 0.5, 1e-3);
    effects->SetMute(true);
    test.Step();
    recorder().StartCapture();
    test.Step(2, 0.05);
    EXPECT_EQ(Rms(recorder().capture()), 0.0);
}

// One-shots overlap rather than cut each other off: two started together sound twice as loud,
// and each is recorded with its own start.
TEST_F(AudioSourceTest, OneShotsOverlap) {
    recorder().StartCapture();
    effects->PlayOneShot(tone);
    effects->PlayOneShot(tone);
    test.Step(4, 0.05);
    EXPECT_NEAR(Rms(recorder().capture()), 2.0 * 0.5 / std::sqrt(2.0), 2e-3);
    effects->PlayOneShot(Tone("Click", 0.1f), 0.5f);
    test.Step(2, 0.05);
    const auto& plays = recorder().plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[2].oneShot);
    EXPECT_EQ(plays[2].clip, "Click");
    EXPECT_EQ(plays[2].source, "Effects");
    EXPECT_EQ(plays[2].group, "SoundFX");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
    EXPECT_NEAR(plays[2].startTime, 0.2, 1e-9);
    EXPECT_EQ(recorder().activeVoices(), 3);
    EXPECT_TRUE(effects->isPlaying());
    // Stop cuts every one-shot in progress.
    effects->Stop();
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_EQ(recorder().activeVoices(), 0);
    EXPECT_TRUE(recorder().plays()[0].stopped);
}

// The recorded volume is the final gain: source volume, groups up to the master, listener.
TEST_F(AudioSourceTest, RecordsTheFinalVolumeOfEachPlay) {
    mixer->SetFloat("Master", -6.0206f);
    mixer->SetFloat("Music", -6.0206f);
    AudioListener::SetVolume(0.8f);
    music->SetVolume(0.5f);
    music->SetClip(tone);
    music->Play();
    ASSERT_EQ(recorder().plays().size(), 1u);
    EXPECT_NEAR(recorder().plays()[0].volume, 0.5f * 0.25f * 0.8f, 1e-5f);
    EXPECT_EQ(recorder().plays()[0].group, "Music");
}

// A clip that does not loop ends after its length (shorter at a higher pitch); one that is set
// to loop after it started keeps going.
TEST_F(AudioSourceTest, ClipsEndAfterTheirLengthUnlessLooping) {
    struct Case {
        float pitch;
        double length;
    };
    for (const Case c : {Case{1.0f, 2.0}, Case{2.0f, 1.0}}) {
        SCOPED_TRACE(c.pitch);
        recorder().ClearRecords();
        effects->SetPitch(c.pitch);
        effects->SetClip(tone);
        effects->Play();
        const double start = test.world().time().realtimeSinceStartup;
        test.RunFor(c.length - 0.1, 0.05);
        EXPECT_TRUE(effects->isPlaying());
        EXPECT_NEAR(effects->time(), (c.length - 0.1) * c.pitch, 1e-6);
        test.RunFor(0.15, 0.05);
        EXPECT_FALSE(effects->isPlaying());
        ASSERT_TRUE(recorder().plays()[0].endTime);
        EXPECT_NEAR(*recorder().plays()[0].endTime - start, c.length, 1e-6);
        EXPECT_FALSE(recorder().plays()[0].stopped);
    }
    effects->SetPitch(1.0f);
    music->SetClip(tone);
    music->Play();
    music->SetLoop(true);
    test.RunFor(5.0, 0.05);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 1.0, 1e-6);
}

TEST_F(AudioSourceTest, PlayRestartsAndReplacesTheMainClip) {
    music->SetClip(tone);
    music->Play();
    test.RunFor(0.5, 0.05);
    music->Play();
    EXPECT_EQ(music->time(), 0.0f);
    const auto& plays = recorder().plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].stopped);
    EXPECT_NEAR(*plays[0].endTime, 0.5, 1e-9);
    EXPECT_EQ(recorder().activeVoices(), 1);
}

// Pausing holds the position; sound runs on real time, so a frozen game does not stop it.
TEST_F(AudioSourceTest, PauseHoldsThePositionAndTimeScaleDoesNot) {
    music->SetClip(tone);
    music->Play();
    test.RunFor(0.5, 0.05);
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    test.RunFor(1.0, 0.05);
    EXPECT_NEAR(music->time(), 0.5, 1e-6);
    music->UnPause();
    Time::SetTimeScale(0.0f);
    test.RunFor(0.5, 0.05);
    EXPECT_NEAR(music->time(), 1.0, 1e-6);
    AudioListener::SetPause(true);
    test.RunFor(0.5, 0.05);
    EXPECT_NEAR(music->time(), 1.0, 1e-6);
    AudioListener::SetPause(false);
    test.RunFor(0.25, 0.05);
    EXPECT_NEAR(music->time(), 1.25, 1e-6);
}

TEST_F(AudioSourceTest, AnInactiveSourceStopsAndPlaysNothing) {
    effects->SetClip(tone);
    effects->Play();
    effects->gameObject()->SetActive(false);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_EQ(recorder().activeVoices(), 0);
    effects->Play();
    effects->PlayOneShot(tone);
    EXPECT_EQ(recorder().plays().size(), 1u);
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "not active and enabled"));
    // Turned back on, a source set to play on awake starts by itself.
    effects->SetPlayOnAwake(true);
    effects->gameObject()->SetActive(true);
    EXPECT_TRUE(effects->isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceStopsItsVoices) {
    effects->SetClip(tone);
    effects->Play();
    effects->PlayOneShot(tone);
    Destroy(effects->gameObject());
    test.Step();
    EXPECT_EQ(recorder().activeVoices(), 0);
    test.Step(3);
}

}  // namespace
