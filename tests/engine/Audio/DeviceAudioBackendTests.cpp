#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/DeviceAudioBackend.h"
#include "engine/Platform/ScopedEnv.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// Through SDL's dummy driver, which consumes sound at the device's pace without a sound card:
// voices start, follow pitch, loop and pause changes, and end by themselves. Real time passes
// here (it is a device), so the clips are short and every wait is bounded.
TEST(DeviceAudioBackend, VoicesPlayOnMixerChannelsAndEndByThemselves) {
    Testing::TestWorld test;  // keeps the device's log lines off the console
    Testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<DeviceAudioBackend> device;
    try {
        device = std::make_unique<DeviceAudioBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    auto clip = AudioClip::Create("Blip", 1, 22050, std::vector<float>(2205, 0.25f));  // 0.1 s
    VoiceStart start;
    start.clip = clip;
    start.gain = 0.5f;
    device->Start(1, start);
    start.loop = true;
    device->Start(2, start);
    device->SetPitch(2, 1.5f);
    device->SetGain(2, 0.2f);
    device->SetPaused(2, true);
    std::vector<VoiceId> ended;
    device->Advance(0.0, 0.0, ended);
    EXPECT_TRUE(ended.empty());

    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (ended.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        device->Advance(0.0, 0.0, ended);
    }
    ASSERT_EQ(ended, std::vector<VoiceId>{1}) << "the one-shot ends; the paused loop does not";
    device->SetPaused(2, false);
    device->SetLoop(2, false);
    ended.clear();
    const auto second = std::chrono::steady_clock::now() + 3s;
    while (ended.empty() && std::chrono::steady_clock::now() < second) {
        std::this_thread::sleep_for(10ms);
        device->Advance(0.0, 0.0, ended);
    }
    EXPECT_EQ(ended, std::vector<VoiceId>{2}) << "a loop turned off ends after its cycle";
    device->Start(3, start);
    device->Stop(3, 0.0);
    EXPECT_EQ(device->Position(3), 0.0);
}

}  // namespace
