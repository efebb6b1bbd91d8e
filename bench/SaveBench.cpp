// The save a second of the lucky wheel's countdown costs the frame it lands in: the countdown
// writes CountDownTimeSpin and TimeSpin every second of real time while the wheel is shown, each
// key's file flushed to the disk before its setter returns. "Setters" is the two setters one after
// the other (two file flushes, two folder flushes); "Pair" is GameData::SetSpinCountdown (two
// file flushes, one folder flush). The flushes dominate, and their cost depends on what else the
// disk is writing: compare the two in the same sitting.
#include <benchmark/benchmark.h>

#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/SaveUtility.h"
#include "game/core/DateTime.h"

namespace {

void SpinCountdownSecond(benchmark::State& state, bool pair) {
    Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
    Engine::Testing::TestWorld test;
    GameData* data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
    float seconds = 86'400.0f;
    for (auto _ : state) {
        seconds -= 1.0f;
        const Halvek::DateTime now = Halvek::DateTime::Now();
        if (pair) {
            data->SetSpinCountdown(seconds, now);
        } else {
            data->SetCountDownTimeSpin(seconds);
            data->SetTimeSpin(now);
        }
    }
    Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
}

}  // namespace

BENCHMARK_CAPTURE(SpinCountdownSecond, Setters, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpinCountdownSecond, Pair, true)->Unit(benchmark::kMillisecond);
