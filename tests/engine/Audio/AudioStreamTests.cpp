#include "engine/Audio/AudioStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/DeviceAudioBackend.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Platform/ScopedEnv.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// The music as the build makes it (Ogg Vorbis), streamed and decoded whole from the same bytes.
struct Music {
    std::shared_ptr<AudioClip> streamed;
    std::shared_ptr<AudioClip> whole;
};

std::optional<Music> LoadMusic() {
    const std::filesystem::path file = SHINEBOX_BINARY_DIR "/assets/audio/BGM.ogg";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Music{AudioClip::Decode("BGM", bytes.str()), AudioClip::DecodeWhole("BGM", bytes.str())};
}

// The whole decode goes through 16-bit samples; the stream decodes to floats.
constexpr float kTolerance = 2.0f / 32768.0f;

void ExpectSameFrames(const std::vector<float>& got, const AudioClip& whole, int firstFrame) {
    const auto channels = static_cast<std::size_t>(whole.channels());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(firstFrame) * channels + i;
        ASSERT_NEAR(got[i], whole.data()[at], kTolerance) << "sample " << at;
    }
}

TEST(AudioStream, ReadsTheTrackInPiecesAndLoopsWithoutAGap) {
    const auto music = LoadMusic();
    if (!music) {
        GTEST_SKIP() << "no built music";
    }
    const AudioClip& whole = *music->whole;
    ASSERT_TRUE(music->streamed->streamed());
    ASSERT_FALSE(whole.streamed());
    EXPECT_EQ(music->streamed->samples(), whole.samples());
    EXPECT_EQ(music->streamed->channels(), whole.channels());
    EXPECT_EQ(music->streamed->frequency(), whole.frequency());
    const int frames = whole.samples();
    const int channels = whole.channels();

    AudioStream stream(music->streamed);
    // Reads of odd sizes across piece boundaries give the track as decoded whole.
    std::vector<float> got(static_cast<std::size_t>(5000 * channels));
    ASSERT_EQ(stream.Read(got.data(), 5000, false), 5000);
    ExpectSameFrames(got, whole, 0);
    got.resize(static_cast<std::size_t>(1234 * channels));
    ASSERT_EQ(stream.Read(got.data(), 1234, false), 1234);
    ExpectSameFrames(got, whole, 5000);

    // Across the loop point: the last 300 frames, then the first ones, in one read.
    stream.Seek(frames - 300);
    got.resize(static_cast<std::size_t>(1000 * channels));
    ASSERT_EQ(stream.Read(got.data(), 1000, true), 1000);
    ExpectSameFrames({got.begin(), got.begin() + 300 * channels}, whole, frames - 300);
    ExpectSameFrames({got.begin() + 300 * channels, got.end()}, whole, 0);
    EXPECT_EQ(stream.position(), 700);

    // Without the loop a read stops at the end.
    stream.Seek(frames - 300);
    EXPECT_EQ(stream.Read(got.data(), 1000, false), 300);
    EXPECT_EQ(stream.Read(got.data(), 1000, false), 0);
}

TEST(AudioStream, MemoryStaysAtTheFileAndOnePieceHoweverLongItPlays) {
    const auto music = LoadMusic();
    if (!music) {
        GTEST_SKIP() << "no built music";
    }
    const AudioClip& clip = *music->streamed;
    EXPECT_EQ(clip.memoryBytes(), clip.encoded().size());
    EXPECT_LT(clip.memoryBytes() * 8, music->whole->memoryBytes())
        << "the encoded file is far smaller than its samples";
    AudioStream stream(music->streamed);
    const std::size_t before = stream.memoryBytes();
    EXPECT_LT(before, 1u << 20);
    // Three times round the loop.
    std::vector<float> piece(static_cast<std::size_t>(AudioStream::kPieceFrames * 2));
    long long read = 0;
    while (read < 3LL * clip.samples()) {
        read += stream.Read(piece.data(), AudioStream::kPieceFrames, true);
    }
    EXPECT_EQ(stream.memoryBytes(), before);
}

// The headless mix plays a streamed loop across its end as it plays the decoded one.
TEST(AudioStream, TheHeadlessMixLoopsAStreamedClipAsADecodedOne) {
    const auto music = LoadMusic();
    if (!music) {
        GTEST_SKIP() << "no built music";
    }
    std::vector<float> captures[2];
    for (int k = 0; k < 2; ++k) {
        HeadlessAudioBackend backend;
        VoiceStart start;
        start.clip = k == 0 ? music->streamed : music->whole;
        start.loop = true;
        backend.Start(1, start);
        std::vector<VoiceId> ended;
        // To 0.1 s before the end without mixing, then 0.2 s mixed in frames of 1/60 s.
        const double lead = music->whole->length() - 0.1;
        backend.Advance(lead, lead, ended);
        backend.StartCapture();
        for (int frame = 1; frame <= 12; ++frame) {
            backend.Advance(lead + frame / 60.0, 1.0 / 60.0, ended);
        }
        EXPECT_TRUE(ended.empty());
        captures[k] = backend.capture();
    }
    ASSERT_EQ(captures[0].size(), captures[1].size());
    ASSERT_GT(captures[0].size(), 9000u);
    float level = 0.0f;
    for (std::size_t i = 0; i < captures[0].size(); ++i) {
        ASSERT_NEAR(captures[0][i], captures[1][i], 2.0f * kTolerance) << "sample " << i;
        level = std::max(level, std::fabs(captures[0][i]));
    }
    EXPECT_GT(level, 0.01f) << "the loop point is not silent";
}

// Through SDL's dummy driver (real time passes, so every wait is bounded): a streamed voice
// plays, follows pitch and pause, and stops.
TEST(AudioStream, TheDevicePlaysAStreamedVoice) {
    const auto music = LoadMusic();
    if (!music) {
        GTEST_SKIP() << "no built music";
    }
    Testing::TestWorld test;  // keeps the device's log lines off the console
    Testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<DeviceAudioBackend> device;
    try {
        device = std::make_unique<DeviceAudioBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    VoiceStart start;
    start.clip = music->streamed;
    start.loop = true;
    device->Start(1, start);
    device->SetPitch(1, 1.25f);
    std::vector<VoiceId> ended;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (device->Position(1) < 0.05 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        device->Advance(0.0, 0.0, ended);
    }
    EXPECT_GE(device->Position(1), 0.05) << "the stream plays";
    EXPECT_TRUE(ended.empty());
    device->SetPaused(1, true);
    device->SetLoop(1, false);
    device->Stop(1, 0.0);
    EXPECT_EQ(device->Position(1), 0.0);
}

}  // namespace
