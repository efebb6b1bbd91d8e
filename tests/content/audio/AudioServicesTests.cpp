/*
 * Checks the game's audio table and the service built on it. The first test loads the table and
 * each clip it names, and compares the entries with the sound names in the enumeration. The second
 * plays effects and music through AudioManager and reads back from the headless backend what was
 * played, from which source and through which mixer group. Resources or services are registered
 * before anything is loaded or played.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/audio/AudioServices.h"
#include "content/config/CoreServices.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/Resources.h"
#include "engine/Testing/TestWorld.h"
#include "game/Audio/AudioAsset.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioPlayer.h"
#include "game/Audio/MixerAudioManager.h"

using namespace Halvek::Audio;

namespace {

// Every name of both enumerations has one entry whose clip is the synthesised file of the build.
TEST(AudioServices, TheTableNamesEverySoundAndMusicWithItsBuiltClip) {
    Engine::Testing::TestWorld test;
    Content::RegisterAudioResources();
    auto table = Engine::Resources::Load<AudioTable>(AudioTable::kResourcePath);
    ASSERT_TRUE(table);
    std::set<std::string> sounds;
    for (const SerializerSound& entry : table->soundTracksSerializers) {
        // The insertion reports false for a key already in the set, which exposes a duplicate.
        EXPECT_TRUE(sounds.insert(entry.key).second) << entry.key << " twice";
        ASSERT_EQ(entry.track.resourcePaths.size(), 1u);
        auto clip = Engine::Resources::Load<Engine::AudioClip>(entry.track.resourcePaths[0]);
        ASSERT_TRUE(clip) << entry.key;
        EXPECT_EQ(clip->name(), entry.key);
        EXPECT_GT(clip->length(), 0.01f) << entry.key;
    }
    // Counting starts at 1, so the enumeration's value 0 needs no entry.
    for (int i = 1; i < kSoundNameCount; ++i) {
        EXPECT_TRUE(sounds.contains(std::string(ToString(static_cast<eSoundName>(i)))));
    }
    // The loop proves that no name is missing; the equal size proves that there is no extra entry.
    EXPECT_EQ(sounds.size(), static_cast<std::size_t>(kSoundNameCount - 1));
    ASSERT_EQ(table->musicTracksSerializers.size(), 2u);
    for (const SerializerMusic& entry : table->musicTracksSerializers) {
        auto clip = Engine::Resources::Load<Engine::AudioClip>(entry.track.resourcePaths.at(0));
        ASSERT_TRUE(clip) << entry.key;
        EXPECT_GT(clip->length(), 5.0f) << entry.key << " is a music loop";
    }
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 0);
}

TEST(AudioServices, TheBuiltServicePlaysEffectsAndMusicThroughTheirMixerGroups) {
    Engine::Testing::TestWorld test;
    // The core services are built first, then the audio services, and one step runs before the
    // manager is used.
    Content::BuildCoreServices();
    const Content::AudioServices services = Content::BuildAudioServices();
    test.Step();
    AudioManager* audio = AudioManager::Instance();
    ASSERT_EQ(audio, services.manager);
    // These two tracks must be loaded before their first play.
    for (eSoundName gated : {eSoundName::LongSpray, eSoundName::CollectCoin}) {
        ASSERT_TRUE(audio->SoundTracks.contains(gated)) << "preloaded for the gated repeat";
        EXPECT_EQ(audio->SoundTracks.at(gated).size(), 1u);
    }

    audio->ShotSpray();
    audio->Shot(eSoundName::Victory, 0.8f);
    audio->PlayMusic(eMusicName::BGM, true);
    // The backend's records are read after a step has followed the play calls.
    test.Step();
    auto& recorder = *Engine::AudioSystem::Get().headless();
    ASSERT_EQ(recorder.PlaysOf("LongSpray").size(), 1u);
    EXPECT_EQ(recorder.PlaysOf("LongSpray")[0].group, "SoundFX");
    ASSERT_EQ(recorder.PlaysOf("Victory").size(), 1u);
    EXPECT_EQ(recorder.PlaysOf("Victory")[0].source, "SoundSpeaker");
    ASSERT_EQ(recorder.PlaysOf("BGM").size(), 1u);
    EXPECT_EQ(recorder.PlaysOf("BGM")[0].group, "Music");
    EXPECT_TRUE(recorder.PlaysOf("BGM")[0].loop);

    audio->SetMusic(false);
    test.Step();
    // The voice number from the play record finds the music that is still running, so this reads
    // its gain now and not the one it started with.
    EXPECT_EQ(*recorder.GainOf(recorder.PlaysOf("BGM")[0].voice), 0.0f)
        << "the music group at -80 dB silences the track";
    // Going through the lines one by one puts the text of an unexpected error into the failure
    // message.
    for (const auto& line : test.log().Lines()) {
        EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
    }
}

}  // namespace
