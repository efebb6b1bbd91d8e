/*
 * Runs the game's audio service against a headless backend that records each play, and checks
 * volumes, fades, repeat gates, clip lookup and control of the music source. The fixture registers
 * a fallback table and a clip in the global resources, then builds the saved data, the mixer, the
 * player and the service. Tests call the service and step the world, then read the result from the
 * recorded plays, the mixer's exposed levels, the saved data or the log. Most of them take one
 * step first, so that the components have started before they are used.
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
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioPlayer.h"
#include "game/Audio/MixerAudioManager.h"
#include "game/GameData/Scripts/GameData.h"

using namespace Halvek::Audio;
using Engine::AudioClip;
using Engine::HeadlessAudioBackend;
using Engine::LogLevel;

namespace {

// A silent clip of `seconds` (what matters here is its name and length).
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds) {
    return AudioClip::Create(name, 1, 8000,
                             std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f));
}

// A scene as the game builds it: the saved data, a player with the mixer and its two sources,
// and the service with an asset holding LongSpray (0.5 s), CollectCoin and two ButtonClick items.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        // Members are initialised before the constructor's body, so the clip already exists here.
        Engine::Resources::Register<AudioClip>("test/audio/Victory",
                                               std::const_pointer_cast<AudioClip>(victory));
        auto table = std::make_shared<AudioTable>();
        table->soundTracksSerializers.push_back({"Victory", {{"test/audio/Victory"}}});
        // A second entry for the same name, with a path that is never registered: a lookup must
        // stop at the first entry to find a clip.
        table->soundTracksSerializers.push_back({"Victory", {{"test/audio/Other"}}});
        // Tick is listed, but its path leads to no clip, which differs from a name that is not
        // listed at all.
        table->soundTracksSerializers.push_back({"Tick", {{"test/audio/Missing"}}});
        table->musicTracksSerializers.push_back({"BGM", {{"test/audio/Victory"}}});
        Engine::Resources::Register<AudioTable>(AudioTable::kResourcePath, table);
    }
    // The resources are global, so what the constructor registered must be removed, or it would
    // reach the next test. One test has already removed the table itself by this point.
    ~AudioManagerTest() override {
        Engine::Resources::Unregister(AudioTable::kResourcePath);
        Engine::Resources::Unregister("test/audio/Victory");
    }

    void SetUp() override {
        // The saved data is created before the audio scene that reads its volumes and flags.
        data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
        Build();
    }

    void Build() {
        // The scope stays open until Build() returns, so it covers the creation of the objects and
        // the assignment of their references.
        Engine::World::BuildScope scope(Engine::World::Current());
        // Level() looks parameters up by these three names, so they must match the strings used in
        // the tests.
        mixer->ExposeVolume("Master", mixer->masterGroup());
        mixer->ExposeVolume("Music", mixer->AddGroup("Music"));
        mixer->ExposeVolume("SoundFX", mixer->AddGroup("SoundFX"));
        auto* playerObject = Engine::GameObject::Create("AudioPlayer");
        auto* mixerManager = playerObject->AddComponent<MixerAudioManager>();
        mixerManager->masterMixer = mixer;
        auto* music = Engine::GameObject::Create("Music", playerObject->transform())
                          ->AddComponent<Engine::AudioSource>();
        // Music and effects go to separate groups, which is what lets each level change without
        // the other.
        music->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
        auto* effects = Engine::GameObject::Create("SoundFX", playerObject->transform())
                            ->AddComponent<Engine::AudioSource>();
        effects->SetOutputAudioMixerGroup(mixer->FindGroup("SoundFX"));
        auto* player = playerObject->AddComponent<AudioPlayer>();
        player->mixerAudioManager = mixerManager;
        player->musicSpeaker = music;
        player->soundSpeaker = effects;

        auto asset = std::make_shared<AudioAsset>();
        asset->soundAsset.push_back({"spray", eSoundName::LongSpray, {spray}});
        asset->soundAsset.push_back({"coin", eSoundName::CollectCoin, {coin}});
        asset->soundAsset.push_back({"click", eSoundName::ButtonClick, {clickFirst}});
        // The same name as the item before it, with another clip, to show which of the two is
        // used.
        asset->soundAsset.push_back({"click again", eSoundName::ButtonClick, {clickSecond}});
        asset->musicAsset.push_back({"auction", eMusicName::BGAuction, {auction}});
        audio = Engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->Serializers = asset;
    }

    // Dereferences the headless backend, so it works only while the audio system runs on that
    // backend.
    HeadlessAudioBackend& recorder() { return *Engine::AudioSystem::Get().headless(); }
    int PlaysOf(const char* clip) { return static_cast<int>(recorder().PlaysOf(clip).size()); }
    float Level(const char* parameter) {
        float decibels = 0.0f;
        // An unknown parameter fails the test here; the 0 returned then would otherwise pass for
        // full volume.
        EXPECT_TRUE(mixer->GetFloat(parameter, decibels));
        return decibels;
    }

    // Declared first, so the world is built before the mixer and the clips and destroyed after
    // them.
    Engine::Testing::TestWorld test;
    std::shared_ptr<Engine::AudioMixer> mixer = Engine::AudioMixer::Create("MasterMixer");
    std::shared_ptr<const AudioClip> spray = Clip("Spray", 0.5f);
    std::shared_ptr<const AudioClip> coin = Clip("Coin", 0.3f);
    std::shared_ptr<const AudioClip> clickFirst = Clip("ClickFirst", 0.1f);
    std::shared_ptr<const AudioClip> clickSecond = Clip("ClickSecond", 0.1f);
    std::shared_ptr<const AudioClip> auction = Clip("Auction", 3.0f);
    std::shared_ptr<const AudioClip> victory = Clip("VictoryClip", 1.0f);
    GameData* data = nullptr;
    AudioManager* audio = nullptr;
};

TEST(MixerAudioManager, VolumeMapsToDecibelsWithAFloorAndACeiling) {
    struct Case {
        float volume;
        float decibels;
    };
    // The level is 20 * log10(volume), held between -80 and 0 dB. So 0.5 gives -6.0206, 0.1 gives
    // -20 and 0.0001 lands exactly on the floor. Zero and negative volumes have no logarithm and
    // take the floor; 1.5 would give about +3.5 and is capped at 0.
    for (const Case& c :
         {Case{0.0f, -80.0f}, Case{-2.0f, -80.0f}, Case{0.0001f, -80.0f}, Case{0.1f, -20.0f},
          Case{0.5f, -6.0206f}, Case{1.0f, 0.0f}, Case{1.5f, 0.0f}}) {
        EXPECT_NEAR(MixerAudioManager::VolumeToDecibels(c.volume), c.decibels, 1e-3f)
            << "volume " << c.volume;
    }
}

TEST_F(AudioManagerTest, StartAppliesTheSavedVolumesToTheThreeParameters) {
    // Stored before the first step, because the service applies the saved volumes when it starts.
    // The master volume is left at its default, which gives 0 dB.
    data->SetMusicVolume(0.5f);
    data->SetSoundFXVolume(0.0f);
    test.Step();
    EXPECT_NEAR(Level("Master"), 0.0f, 1e-3f);
    EXPECT_NEAR(Level("Music"), -6.0206f, 1e-3f);
    EXPECT_NEAR(Level("SoundFX"), -80.0f, 1e-3f);
}

TEST_F(AudioManagerTest, SwitchesStoreTheFlagAndSetTheVolumeToZeroOrOne) {
    test.Step();
    // A volume other than 0 or 1, so that switching off and on can be told apart from restoring
    // the earlier value.
    audio->SetMusicVolume(0.5f);
    audio->SetMusic(false);
    EXPECT_FALSE(data->Music());
    EXPECT_EQ(data->MusicVolume(), 0.0f);
    EXPECT_NEAR(Level("Music"), -80.0f, 1e-3f);
    audio->SetMusic(true);
    EXPECT_EQ(data->MusicVolume(), 1.0f) << "back to full, not to the earlier 0.5";
    EXPECT_NEAR(Level("Music"), 0.0f, 1e-3f);

    audio->Mute(true);
    EXPECT_TRUE(data->MuteAll());
    EXPECT_NEAR(Level("Master"), -80.0f, 1e-3f);
    audio->SetSFX(false);
    EXPECT_FALSE(data->SoundFX());
    EXPECT_NEAR(Level("SoundFX"), -80.0f, 1e-3f);
    // The level moves to -20 dB although the effects flag is off and the stored volume stays 0.
    audio->ChangeSFXVolume(0.1f);
    EXPECT_EQ(data->SoundFXVolume(), 0.0f) << "Change applies without storing";
    EXPECT_NEAR(Level("SoundFX"), -20.0f, 1e-3f);
}

TEST_F(AudioManagerTest, FadeMovesTheMusicLevelLinearlyInDecibelsOnlyWhileMusicIsOn) {
    test.Step();
    // Sets the flag on the data directly; the service's SetMusic(false) would also drop the level
    // to -80 dB and spoil the check for 0 dB.
    data->SetMusic(false);
    audio->Fade(0.1f, 1.0f);
    // Longer than the fade's 1 s, so a fade that did run would have reached -20 dB.
    test.RunFor(1.5, 0.05);
    EXPECT_NEAR(Level("Music"), 0.0f, 1e-3f) << "no fade while music is off";

    data->SetMusic(true);
    audio->Fade(0.1f, 1.0f);
    test.RunFor(0.5, 0.05);
    // A step of 0.05 s moves the level by 1 dB, so the tolerance is a little over half a step. A
    // fade linear in volume would be at 0.55 here, about -5.2 dB, and would fail.
    EXPECT_NEAR(Level("Music"), -10.0f, 0.6f) << "halfway between 0 and -20 dB";
    test.RunFor(0.6, 0.05);
    EXPECT_NEAR(Level("Music"), -20.0f, 1e-3f);
}

TEST_F(AudioManagerTest, MixerFadeCallsBackOnceWhenItEnds) {
    test.Step();
    int calls = 0;
    audio->mixerAudioManager()->FadeMasterVolume(0.0f, 0.4f, [&] { ++calls; });
    // 0.3 s is short of the 0.4 s fade and the next run takes it to 0.5 s. The last run shows that
    // the callback does not repeat.
    test.RunFor(0.3, 0.05);
    EXPECT_EQ(calls, 0);
    test.RunFor(0.2, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(Level("Master"), -80.0f, 1e-3f);
    test.RunFor(0.5, 0.05);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioManagerTest, TenCoinsWithinTheGateStartOneSound) {
    test.Step();
    for (int i = 0; i < 10; ++i) {
        audio->ShotCoin();
        // Ten steps of 4 ms make 0.04 s, which stays inside the gate of 0.05 s.
        test.Step(1, 0.004);
    }
    EXPECT_EQ(PlaysOf("Coin"), 1);
    EXPECT_FALSE(audio->canCoin);
    // Brings the total to about 0.06 s, past the gate, so the next coin is heard.
    test.RunFor(0.02, 0.004);
    audio->ShotCoin();
    EXPECT_EQ(PlaysOf("Coin"), 2) << "the gate opened 0.05 s after the first coin";
    EXPECT_EQ(recorder().PlaysOf("Coin")[0].volume, 1.0f);
}

TEST_F(AudioManagerTest, SprayEveryFramePlaysBackToBack) {
    test.Step();
    for (int frame = 0; frame < 66; ++frame) {  // 1.1 s at 60 frames a second
        audio->ShotSpray();
        test.Step();
    }
    const auto plays = recorder().PlaysOf("Spray");
    // A spray lasts 0.5 s, so starts fall near 0, 0.5 and 1.0 s. A fourth would need 1.5 s, beyond
    // the 1.1 s run.
    ASSERT_EQ(plays.size(), 3u);
    // The gate can open between frames, so the spacing may be off by up to two frames, 1/30 s.
    EXPECT_NEAR(plays[1].startTime - plays[0].startTime, 0.5, 1.0 / 30.0);
    EXPECT_NEAR(plays[2].startTime - plays[1].startTime, 0.5, 1.0 / 30.0);
}

TEST_F(AudioManagerTest, StopSprayOpensTheGateAndWithStopSoundCutsEveryEffect) {
    test.Step();
    audio->Shot(eSoundName::ButtonClick, 1.0f);
    audio->ShotSpray();
    test.Step();
    // With false, this only reopens the gate; the click and the spray already started keep
    // sounding.
    audio->StopSpray(false);
    EXPECT_TRUE(audio->canSpray);
    EXPECT_TRUE(audio->soundSpeaker()->isPlaying()) << "without stopSound the effects go on";

    audio->ShotSpray();
    EXPECT_EQ(PlaysOf("Spray"), 2) << "the open gate lets the next spray start at once";
    audio->Shot(eSoundName::CollectCoin, 1.0f);
    // Effects share one source, so stopping the source for the spray also stops the coin.
    audio->StopSpray(true);
    test.Step();
    EXPECT_FALSE(audio->soundSpeaker()->isPlaying());
    for (const auto& play : recorder().PlaysOf("Coin")) {
        EXPECT_TRUE(play.stopped) << "another effect is cut too";
    }
}

TEST_F(AudioManagerTest, PlayMusicRestartsTheSameNameAndSetsLooping) {
    test.Step();
    audio->PlayMusic(eMusicName::BGAuction, true);
    // The clip lasts 3 s, so it is still playing when the same name is requested again, and the
    // first play must be recorded as stopped.
    test.RunFor(1.0);
    EXPECT_TRUE(audio->IsSameMusicClip(auction));
    audio->PlayMusic(eMusicName::BGAuction, false);
    test.Step();
    const auto plays = recorder().PlaysOf("Auction");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].stopped);
    // One frame after the restart the position is about 1/60 s; a continued play would be near 1
    // s.
    EXPECT_NEAR(audio->musicSpeaker()->time(), 1.0 / 60.0, 0.02) << "from the beginning";
    EXPECT_FALSE(audio->musicSpeaker()->loop());
    EXPECT_FALSE(audio->IsSameMusicClip(victory));
}

TEST_F(AudioManagerTest, FirstAssetItemOfANameWins) {
    test.Step();
    for (int i = 0; i < 8; ++i) {
        audio->Shot(eSoundName::ButtonClick, 0.5f);
    }
    EXPECT_EQ(PlaysOf("ClickFirst"), 8);
    EXPECT_EQ(PlaysOf("ClickSecond"), 0);
    // The later item is not merged into the track: a single clip is kept for the name.
    EXPECT_EQ(audio->SoundTracks.at(eSoundName::ButtonClick).size(), 1u);
}

TEST_F(AudioManagerTest, ANameMissingFromTheAssetComesFromTheTableOnceAndStaysCached) {
    test.Step();
    // Names outside the asset are not loaded in advance; the first Shot() fetches them from the
    // table.
    EXPECT_FALSE(audio->SoundTracks.contains(eSoundName::Victory));
    audio->Shot(eSoundName::Victory, 1.0f);
    EXPECT_EQ(PlaysOf("VictoryClip"), 1) << "the table's first Victory entry";
    // With the table gone, the second shot can succeed only from the clip kept after the first.
    Engine::Resources::Unregister(AudioTable::kResourcePath);
    audio->Shot(eSoundName::Victory, 1.0f);
    EXPECT_EQ(PlaysOf("VictoryClip"), 2) << "served from the cache";
    // The table did list BGM with a valid clip, so its absence is the one reason that nothing
    // plays. The count of two is the pair of Victory shots.
    audio->PlayMusic(eMusicName::BGM, true);
    EXPECT_EQ(recorder().plays().size(), 2u) << "BGM was never loaded and the table is gone";
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "AudioTable is missing"));
}

TEST_F(AudioManagerTest, ANameWithoutClipsLogsOnceAndPlaysNothing) {
    test.Step();
    for (int i = 0; i < 3; ++i) {
        audio->Shot(eSoundName::Tick, 1.0f);      // in the table, but its clip path is unknown
        audio->Shot(eSoundName::GiftOpen, 1.0f);  // in neither
    }
    EXPECT_TRUE(recorder().plays().empty());
    EXPECT_EQ(audio->GetAudioClip(eSoundName::GiftOpen), nullptr);
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no clip for Tick"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no clip for GiftOpen"));
    // Six shots give three warnings: one for Tick's unknown path, one for Tick having no clip and
    // one for GiftOpen. Failed lookups are therefore remembered, not repeated.
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 3) << "the bad path, then once per name";

    // The asset has two ButtonClick items but only the first is kept, so index 0 is the sole valid
    // one. A bad index logs an error and plays nothing.
    audio->ShotWithIndex(eSoundName::ButtonClick, 1, 1.0f);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "ButtonClick has no clip at index 1"));
    audio->ShotWithIndex(eSoundName::ButtonClick, 0, 1.0f);
    EXPECT_EQ(PlaysOf("ClickFirst"), 1);
}

TEST_F(AudioManagerTest, PauseResumeStopAndPitchActOnTheMusicSource) {
    test.Step();
    // Looping, so the music cannot end by itself and be mistaken for a pause or a stop.
    audio->PlayMusic(eMusicName::BGAuction, true);
    audio->PauseMusic();
    test.Step();
    EXPECT_FALSE(audio->musicSpeaker()->isPlaying());
    audio->ResumeMusic();
    audio->ChangePitch(1.5f);
    test.Step();
    EXPECT_TRUE(audio->musicSpeaker()->isPlaying());
    EXPECT_EQ(audio->musicSpeaker()->pitch(), 1.5f);
    audio->StopMusic();
    // Checked without a step: stopping takes effect at once.
    EXPECT_FALSE(audio->musicSpeaker()->isPlaying());
}

}  // namespace
