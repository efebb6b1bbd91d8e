/*
 * Checks how an emitter component plays a named sound through an AudioSource, and how a sound
 * switch drives a mixer parameter and two marker objects. The fixture builds one audio service and
 * one emitter in a test world, then steps it once before the test body runs. Sounds are requested
 * by name, and the results are read back from the source itself or from the headless backend's
 * record of plays. Pause and continue reach the emitter through the event dispatcher, whose static
 * state is cleared after each fixture test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Storage/Prefs.h"
#include "engine/Testing/TestWorld.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioObjectController.h"
#include "game/Audio/SetAudioEnable.h"
#include "game/Audio/SoundManager.h"
#include "game/core/EventDispatcher.h"

using namespace Halvek::Audio;
using Engine::LogLevel;

namespace {

// An audio service (no player needed: emitters play on their own sources) whose asset holds a
// one-second Firework clip, and an emitter object with its own source.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto asset = std::make_shared<AudioAsset>();
        asset->soundAsset.push_back(
            {"firework",
             eSoundName::Firework,
             {Engine::AudioClip::Create("Firework", 1, 8000, std::vector<float>(8000, 0.1f))}});
        {
            // The clip asset is assigned while the build scope is still open, so the service
            // already has it when the scope closes.
            Engine::World::BuildScope scope(Engine::World::Current());
            Engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>()->Serializers =
                asset;
        }
        emitter = Engine::GameObject::Create("Emitter");
        source = emitter->AddComponent<Engine::AudioSource>();
        control = emitter->AddComponent<AudioObjectController>();
        // The emitter was given no source by hand, so it must have found the one beside it by the
        // time the tests run.
        test.Step();
    }
    // TearDown runs before the fixture's members are destroyed, so the listeners go while the
    // world they point into still exists.
    void TearDown() override { Halvek::EventDispatcher::ClearAllListener(); }

    // Dereferences without a check, so it may only be called while the headless backend is the
    // active one.
    Engine::HeadlessAudioBackend& recorder() { return *Engine::AudioSystem::Get().headless(); }

    Engine::Testing::TestWorld test;
    // These pointers do not own their objects; the world does, so a pointer dangles once its
    // object is destroyed.
    Engine::GameObject* emitter = nullptr;
    Engine::AudioSource* source = nullptr;
    AudioObjectController* control = nullptr;
};

TEST_F(EmitterTest, TakesTheSourceOnItsObjectAndFollowsPauseAndContinue) {
    EXPECT_EQ(control->AudioSource(), source);
    control->ShotAudioClip(eSoundName::Firework, 0.4f);
    EXPECT_EQ(source->volume(), 0.4f);
    EXPECT_EQ(source->clip()->name(), "Firework");
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::PauseGame);
    test.Step();
    EXPECT_FALSE(control->IsPlaying());
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::ContinueGame);
    test.Step();
    EXPECT_TRUE(control->IsPlaying());

    // The counts below cover the whole dispatcher, so zero means the destroyed emitter removed
    // both registrations and that nothing else in this world listens to either event.
    Engine::Destroy(emitter);
    test.Step();
    EXPECT_EQ(Halvek::EventDispatcher::ListenerCount(Halvek::EventID::PauseGame), 0u);
    EXPECT_EQ(Halvek::EventDispatcher::ListenerCount(Halvek::EventID::ContinueGame), 0u);
}

TEST_F(EmitterTest, OneShotKeepsTheSourcesClip) {
    auto own = Engine::AudioClip::Create("Own", 1, 8000, std::vector<float>(800, 0.1f));
    source->SetClip(own);
    control->ShotAudioClipNoAdd(eSoundName::Firework);
    EXPECT_EQ(source->clip(), own);
    // The size is asserted first because a failed ASSERT leaves the test before index 0 is read.
    ASSERT_EQ(recorder().PlaysOf("Firework").size(), 1u);
    EXPECT_TRUE(recorder().PlaysOf("Firework")[0].oneShot);
}

TEST_F(EmitterTest, WithoutAUsableSourceItLogsAndPlaysNothing) {
    source->SetEnabled(false);
    control->ShotAudioClip(eSoundName::Firework);
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "AudioSource is Disable"));

    // This object has no AudioSource at all, the second way to be unusable. Its setters must be
    // harmless and its getters must answer false or 0.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<AudioObjectController>();
    test.Step();
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "AudioSource is Null"));
    bare->ShotAudioClip(eSoundName::Firework);
    bare->SetSpatialBlend(0.5f);
    EXPECT_FALSE(bare->IsPlaying());
    EXPECT_FALSE(bare->Loop());
    EXPECT_EQ(bare->Volume(), 0.0f);
    EXPECT_EQ(bare->SpatialBlend(), 0.0f);
    // Covers both attempts above, the one on the disabled source and the one on the missing
    // source.
    EXPECT_TRUE(recorder().plays().empty());
}

TEST_F(EmitterTest, FadeVolumeClampsMovesLinearlyAndCallsBack) {
    source->SetVolume(0.2f);
    bool done = false;
    // The target 3.0 is clamped to 1.0, so the fade runs from 0.2 to 1.0 in one second. Half way
    // it is 0.2 + 0.8 * 0.5 = 0.6.
    control->FadeVolume(3.0f, 1.0f, [&] { done = true; });
    test.RunFor(0.5, 0.05);
    EXPECT_NEAR(source->volume(), 0.6f, 0.03f);
    EXPECT_FALSE(done);
    test.RunFor(0.6, 0.05);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_TRUE(done);

    control->FadeVolume(0.0f, 1.0f);
    test.RunFor(0.5, 0.05);
    // About 0.5 s into the fade to 0, a fade of zero length jumps to 1. Were the first fade still
    // running, it would have brought the volume down to 0 by the end of the next 0.6 s.
    control->FadeVolume(1.0f, 0.0f);  // replaces the running fade
    test.RunFor(0.6, 0.05);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(EmitterTest, SetAudioEnablePlaysOnEveryActivationLoopingOrOnce) {
    struct Case {
        bool loop;
        bool oneShot;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        recorder().ClearRecords();
        auto* object = Engine::GameObject::Create("Sparkle");
        // Deactivated before the components are added, so their fields are filled in before the
        // first activation.
        object->SetActive(false);
        auto* own = object->AddComponent<Engine::AudioSource>();
        auto* ownControl = object->AddComponent<AudioObjectController>();
        ownControl->audioSource = own;
        auto* enable = object->AddComponent<SetAudioEnable>();
        enable->audioControl = ownControl;
        enable->soundName = eSoundName::Firework;
        enable->loop = c.loop;
        enable->spatialBlendStart = 0.25f;
        // Two activations with no world step between them must give two plays, so playing happens
        // inside SetActive and not on a later frame.
        object->SetActive(true);
        object->SetActive(false);
        object->SetActive(true);
        const auto plays = recorder().PlaysOf("Firework");
        ASSERT_EQ(plays.size(), 2u) << "loop " << c.loop;
        EXPECT_EQ(plays[1].loop, c.loop);
        EXPECT_EQ(plays[1].oneShot, c.oneShot);
        EXPECT_EQ(own->spatialBlend(), 0.25f);
    }
}

TEST(SoundManager, PreferenceDrivesTheMixerAndTheMarks) {
    Engine::Testing::TestWorld test;
    auto mixer = Engine::AudioMixer::Create("SwitchMixer");
    mixer->ExposeVolume("Volume", mixer->masterGroup());
    auto* on = Engine::GameObject::Create("On");
    auto* off = Engine::GameObject::Create("Off");
    // Removes any value stored earlier, so the first check sees the default for a missing key.
    Engine::Prefs::DeleteKey("Sound");
    auto* sound = Engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    sound->soundOn = on;
    sound->soundOff = off;
    sound->mainMixer = mixer;
    test.Step();
    EXPECT_TRUE(SoundManager::Sound()) << "absent counts as on";
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    sound->ChangeSound();
    float level = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("Volume", level));
    EXPECT_EQ(level, -80.0f);
    // The fallback passed here is 1, so reading 0 proves that the switch really stored the value.
    EXPECT_EQ(Engine::Prefs::GetInt("Sound", 1), 0);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    sound->ChangeSound();
    ASSERT_TRUE(mixer->GetFloat("Volume", level));
    EXPECT_EQ(level, 0.0f);
    EXPECT_TRUE(on->activeSelf());
}

}  // namespace
