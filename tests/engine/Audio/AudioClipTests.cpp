/*
 * Checks how audio bytes become clips: the decoded values, the channel count, the error texts and
 * the moment decoding happens. The first tests run on WAV bytes built in memory and the loading
 * test writes its own files into the test world's data folder. The last three read sounds from the
 * build tree and skip when those are absent. In them a clip's header figures are compared with its
 * decoded samples, and since asking for data() is what triggers decoding, checks on the undecoded
 * state have to come first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/WavWriter.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using Testing::MakeWav;

namespace {

// Every sample format decodes to the same values, within the format's precision.
TEST(AudioClip, DecodesEveryWavSampleFormat) {
    // Interleaved stereo: six values make three frames. All are multiples of 1/4, so binary sample
    // formats lose little on them, and -1 covers the negative full scale.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
    struct Case {
        int bits;
        bool isFloat;
        float tolerance;
    };
    // The 8-bit allowance of 0.01 is a little over one step of 1/128.
    for (const Case c : {Case{8, false, 1.0f / 100}, Case{16, false, 1e-4f}, Case{24, false, 1e-6f},
                         Case{32, false, 1e-6f}, Case{32, true, 0.0f}}) {
        SCOPED_TRACE(c.bits);
        const auto clip = AudioClip::Decode("tone", MakeWav(samples, 2, 22050, c.bits, c.isFloat));
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 22050);
        // samples() counts frames per channel, 6 / 2 = 3. A wrong count ends the test here, before
        // the loop indexes data().
        ASSERT_EQ(clip->samples(), 3);
        EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_NEAR(clip->data()[i], samples[i], c.tolerance + 1e-6f) << i;
        }
    }
}

TEST(AudioClip, MoreThanTwoChannelsAreMixedDownToStereo) {
    // Four channels: 1 and 3 lean left, 2 and 4 right.
    const auto clip = AudioClip::Decode("surround", MakeWav({0.2f, 0.4f, 0.6f, 0.8f}, 4, 8000, 16));
    ASSERT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->samples(), 1);
    // Each side is the average of its two channels: (0.2 + 0.6) / 2 = 0.4 on the left and (0.4 +
    // 0.8) / 2 = 0.6 on the right.
    EXPECT_NEAR(clip->data()[0], 0.4f, 1e-3f);
    EXPECT_NEAR(clip->data()[1], 0.6f, 1e-3f);
}

TEST(AudioClip, BrokenFilesAreClearErrors) {
    const std::string wav = MakeWav({0.1f, 0.2f}, 1, 8000, 16);
    struct Case {
        const char* what;
        std::string bytes;
        const char* fragment;
    };
    const Case cases[] = {
        {"empty", "", "neither a WAV nor an Ogg Vorbis"},
        {"text", "hello, world", "neither"},
        {"cut header", wav.substr(0, 20), "WAV"},
        {"damaged ogg", "OggS" + std::string(64, '\x01'), "Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AudioClip::Decode("broken", c.bytes);
            // Reached only if Decode returns. An exception of another type passes the catch below
            // and fails the test through the framework.
            ADD_FAILURE() << "decoded";
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            // rfind from position 0 can match only at the start, so this requires the clip's name
            // as the message's prefix.
            EXPECT_EQ(std::string(e.what()).rfind("broken: ", 0), 0u) << e.what();
        }
    }
}

TEST(AudioClip, LoadNamesTheClipAfterTheFileAndErrorsAfterThePath) {
    Testing::TestWorld test;
    const auto folder = test.dataFolder();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Load opens it.
    std::ofstream(folder / "Coin.wav", std::ios::binary) << MakeWav({0.1f, 0.2f}, 1, 8000, 16);
    std::ofstream(folder / "Bad.wav", std::ios::binary) << "RIFF....WAVEjunk";
    EXPECT_EQ(AudioClip::Load(folder / "Coin.wav")->name(), "Coin");
    EXPECT_THROW(AudioClip::Load(folder / "Missing.wav"), AudioClipError);
    // Where Load throws, TryLoad returns null and logs the error with the full path.
    EXPECT_EQ(AudioClip::TryLoad(folder / "Bad.wav"), nullptr);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, (folder / "Bad.wav").string()));
}

// Gives an empty string when the file can't be opened, so callers check that it exists first.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An effect as the build makes it: known by its header once loaded, decoded only when its samples
// are first asked for (once, whichever thread asks), to the samples of a whole decode.
TEST(AudioClip, AnEffectDecodesOnFirstUseToTheWholeDecode) {
    const std::filesystem::path file = SHINEBOX_BINARY_DIR "/assets/audio/CollectCoin.ogg";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no built sounds";
    }
    const std::string bytes = ReadBytes(file);
    const auto whole = AudioClip::DecodeWhole("CollectCoin", bytes);
    const auto clip = AudioClip::Load(file, VorbisPlayback::DecodedOnFirstUse);
    EXPECT_FALSE(clip->streamed());
    EXPECT_FALSE(clip->decoded());
    // Until the first data() call the clip holds just its encoded bytes.
    EXPECT_EQ(clip->memoryBytes(), bytes.size());
    EXPECT_EQ(clip->channels(), whole->channels());
    EXPECT_EQ(clip->frequency(), whole->frequency());
    EXPECT_EQ(clip->samples(), whole->samples());

    std::vector<const float*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes its own element of a vector sized beforehand, so the writes don't
        // conflict. The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&, i] { seen[i] = clip->data().data(); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const float* at : seen) {
        // Equal addresses, not just equal values, show that all four threads got one shared
        // buffer.
        EXPECT_EQ(at, clip->data().data());
    }
    EXPECT_TRUE(clip->decoded());
    EXPECT_EQ(clip->data(), whole->data());
    // The encoded bytes stay in memory beside the decoded floats, so the two sizes add up.
    EXPECT_EQ(clip->memoryBytes(), bytes.size() + whole->data().size() * sizeof(float));
}

// A file cut short past its header still gives as many samples as the clip says it has, so a
// back end never reads past them.
TEST(AudioClip, ACutEffectHasTheSamplesItPromises) {
    const std::filesystem::path file = SHINEBOX_BINARY_DIR "/assets/audio/Victory.ogg";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no built sounds";
    }
    Testing::TestWorld test;
    const std::string bytes = ReadBytes(file);
    const auto clip = AudioClip::Decode("Victory", bytes.substr(0, bytes.size() / 2),
                                        VorbisPlayback::DecodedOnFirstUse);
    EXPECT_GT(clip->samples(), 0);
    // samples() comes from the clip and data() from decoding half the file, yet the sizes must
    // agree.
    EXPECT_EQ(clip->data().size(), static_cast<std::size_t>(clip->samples() * clip->channels()));
}

// The sounds synthesised at build time (Ogg Vorbis: effects decoded on first use, music
// streamed) load, each with a sensible length and level.
TEST(AudioClip, TheBuiltSoundsLoad) {
    const std::filesystem::path folder = SHINEBOX_BINARY_DIR "/assets/audio";
    if (!std::filesystem::exists(folder)) {
        GTEST_SKIP() << "no built sounds in " << folder;
    }
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav" && entry.path().extension() != ".ogg") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        // Music is loaded this way here too, because the loop below needs its samples through
        // data().
        const auto clip = AudioClip::Load(entry.path(), VorbisPlayback::DecodedOnFirstUse);
        ++count;
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 120.0f);
        ASSERT_EQ(clip->data().size(),
                  static_cast<std::size_t>(clip->samples() * clip->channels()));
        float peak = 0.0f;
        for (float s : clip->data()) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.05f) << "silent";
        EXPECT_LE(peak, 1.0f);
    }
    // A folder that exists but holds no sounds fails, rather than passing with nothing checked.
    EXPECT_GT(count, 0);
}

}  // namespace
