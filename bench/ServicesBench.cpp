// Costs of the outside-world services on the main thread: the audio system's frame with the
// game's voices (music plus a burst of one-shots) and beyond, the headless software mix tests
// use, one analytics event written to its file, and checking and decoding a downloaded picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Cloud/Analytics.h"
#include "engine/Core/GameObject.h"
#include "engine/Render/WebPicture.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

std::shared_ptr<AudioClip> Noise(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100) * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.3f;
    }
    return AudioClip::Create("Noise", 2, 44100, std::move(samples));
}

// N looping voices on sources routed through a three-group mixer: gains and positions per frame.
void AudioFrame(benchmark::State& state, bool mix) {
    Testing::TestWorld test;
    auto mixer = AudioMixer::Create("Mixer");
    mixer->ExposeVolume("SoundFX", mixer->AddGroup("SoundFX"));
    auto clip = Noise(2.0f);
    for (int i = 0; i < state.range(0); ++i) {
        auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->SetOutputAudioMixerGroup(mixer->FindGroup("SoundFX"));
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
    }
    if (mix) {
        AudioSystem::Get().headless()->StartCapture();
    }
    for (auto _ : state) {
        mixer->SetFloat("SoundFX", -6.0f);
        test.Step(1);
        if (mix) {
            AudioSystem::Get().headless()->StartCapture();  // keep the buffer one frame long
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(AudioFrame, Record, false)->Arg(1)->Arg(24)->Arg(256);
BENCHMARK_CAPTURE(AudioFrame, Mix, true)->Arg(1)->Arg(24);

void AnalyticsEvent(benchmark::State& state) {
    Testing::TestWorld test;
    Cloud::AnalyticsSettings settings;
    settings.folder = test.dataFolder() / "analytics";
    Cloud::Analytics analytics(settings);
    for (auto _ : state) {
        analytics.LogEvent("game_economy", {{"currency", "Coin"},
                                            {"value", 150},
                                            {"state", "earn"},
                                            {"location", "victory_popup"}});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnalyticsEvent);

// A promotion picture of side N: the checks (chunk checksums) plus the decode.
void DecodePicture(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint8_t>((i * 31) ^ (i >> 7));
    }
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &png, side, side, 3, rgb.data(), side * 3);
    for (auto _ : state) {
        const PictureResult result = WebPicture::Decode(png);
        benchmark::DoNotOptimize(result.picture);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(png.size()));
}
BENCHMARK(DecodePicture)->Arg(128)->Arg(1024);

}  // namespace
