/*
 * Checks how an AudioMixer turns decibel parameters into group gains, and who keeps the mixer
 * alive. A parameter is exposed under a name and bound to one group; setting it changes that
 * group's own gain, and a group's effective gain multiplies this with its ancestors' up to the
 * master.
 */
#include <gtest/gtest.h>

#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/Decibels.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// The layout the game asks for: Master with Music and SoundFX under it, each exposed.
std::shared_ptr<AudioMixer> GameMixer() {
    auto mixer = AudioMixer::Create("MasterMixer");
    mixer->ExposeVolume("Master", mixer->masterGroup());
    mixer->ExposeVolume("Music", mixer->AddGroup("Music"));
    mixer->ExposeVolume("SoundFX", mixer->AddGroup("SoundFX"));
    return mixer;
}

TEST(AudioMixer, AGroupsGainIsTheProductUpToTheMaster) {
    auto mixer = GameMixer();
    auto sfx = mixer->FindGroup("SoundFX");
    auto clicks = mixer->AddGroup("Clicks", sfx);
    ASSERT_TRUE(sfx && clicks);
    EXPECT_EQ(clicks->parent(), sfx.get());
    EXPECT_FLOAT_EQ(clicks->EffectiveGain(), 1.0f);
    EXPECT_TRUE(mixer->SetFloat("SoundFX", -6.0206f));
    EXPECT_TRUE(mixer->SetFloat("Master", -20.0f));
    // -6.0206 dB is a gain of 0.5 and -20 dB is 0.1, so Clicks, at 0 dB itself, gets 1 * 0.5 * 0.1
    // = 0.05. Music skips the SoundFX factor and gets 0.1.
    EXPECT_NEAR(clicks->EffectiveGain(), 0.05f, 1e-5f);
    EXPECT_NEAR(mixer->FindGroup("Music")->EffectiveGain(), 0.1f, 1e-5f);
    EXPECT_TRUE(mixer->SetFloat("Master", kSilenceDecibels));
    // Exact comparison: the silence level must give a true zero, not just a very small gain.
    EXPECT_EQ(clicks->EffectiveGain(), 0.0f);
}

TEST(AudioMixer, ParametersAreReadClampedClearedAndUnknownOnesRefused) {
    Testing::TestWorld test;
    auto mixer = GameMixer();
    // Starts away from the expected 0 dB, so the check below proves that GetFloat wrote to it.
    float value = 1.0f;
    EXPECT_TRUE(mixer->GetFloat("Music", value));
    EXPECT_EQ(value, 0.0f);
    mixer->SetFloat("Music", -200.0f);
    mixer->GetFloat("Music", value);
    EXPECT_EQ(value, kSilenceDecibels);
    mixer->SetFloat("Music", 99.0f);
    mixer->GetFloat("Music", value);
    EXPECT_EQ(value, kMaxDecibels);
    EXPECT_TRUE(mixer->ClearFloat("Music"));
    mixer->GetFloat("Music", value);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(mixer->SetFloat("Volume", -3.0f));
    EXPECT_FALSE(mixer->GetFloat("Volume", value));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no exposed parameter named Volume"));
    EXPECT_EQ(mixer->exposedParameters(), (std::vector<std::string>{"Master", "Music", "SoundFX"}));
}

TEST(AudioMixer, GroupHandlesKeepTheirMixerAlive) {
    // Outlives the block below, where the only direct mixer handle goes away; the group must still
    // reach its master's gain and a working mixer, which refuses a second "Music".
    std::shared_ptr<AudioMixerGroup> group;
    {
        auto mixer = GameMixer();
        group = mixer->FindGroup("Music");
        mixer->SetFloat("Master", -6.0206f);
    }
    EXPECT_NEAR(group->EffectiveGain(), 0.5f, 1e-5f);
    EXPECT_EQ(group->audioMixer().name(), "MasterMixer");
    EXPECT_THROW(group->audioMixer().AddGroup("Music"), std::invalid_argument);
}

}  // namespace
