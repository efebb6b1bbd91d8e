// Per-frame cost of the tween and animator systems at and far beyond the game's load (a reward
// flight runs 60 tweens at once; a screen a handful of animators), and the cost of starting a
// tween, which the game does in bursts.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenSystem.h"

using namespace Engine;

namespace {

// One frame with N endless value tweens (the frame's own cost is the N = 0 run).
void TweenFrame(benchmark::State& state) {
    Testing::TestWorld test;
    TweenSystem::Of(test.world());
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (float& v : values) {
        Tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    for (auto _ : state) {
        test.Step(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenFrame)->Arg(0)->Arg(60)->Arg(1000)->Arg(10000);

// One frame with N transforms moving along Catmull-Rom paths (the reward icons' flight).
void PathFrame(benchmark::State& state) {
    Testing::TestWorld test;
    TweenSystem::Of(test.world());
    for (int i = 0; i < state.range(0); ++i) {
        Transform* t = GameObject::Create("Icon")->transform();
        Tween::Path(t, {{0, 0, 0}, {1, -1, 0}, {3, 4, 0}}, 1.0f).SetLoops(-1).SetRealTime();
    }
    for (auto _ : state) {
        test.Step(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PathFrame)->Arg(60)->Arg(1000);

// Starting and finishing tweens: made, eased, given a callback, run to the end in one frame.
void TweenStartAndFinish(benchmark::State& state) {
    Testing::TestWorld test;
    TweenSystem::Of(test.world());
    float v = 0.0f;
    int done = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            Tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.01f)
                .SetEase(Ease::OutBack)
                .OnComplete([&done] { ++done; });
        }
        test.Step(1);
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(TweenStartAndFinish);

// One frame with N animators, each moving and scaling a child and passing an event per loop.
void AnimatorFrame(benchmark::State& state) {
    Testing::TestWorld test;
    auto clip = std::make_shared<AnimationClip>("Pulse", true);
    clip->Position("Child", {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}})
        .Scale("Child", {{0.0f, glm::vec3(1)}, {1.0f, glm::vec3(2)}})
        .Event(0.5f, "Top");
    auto controller = std::make_shared<AnimatorController>("Pulse");
    controller->AddBool("on");
    controller->AddState("Pulse", clip);
    controller->AddState("Off");
    controller->AddTransition("Pulse", "Off").IfNot("on").ExitTime(1.0f);
    int tops = 0;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* root = GameObject::Create("Root");
        GameObject::Create("Child", root->transform());
        auto* animator = root->AddComponent<Animator>();
        animator->SetController(controller);
        animator->SetBool("on", true);
        animator->AddEventHandler("Top", [&tops] { ++tops; });
    }
    for (auto _ : state) {
        test.Step(1);
    }
    benchmark::DoNotOptimize(tops);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimatorFrame)->Arg(0)->Arg(20)->Arg(1000);

}  // namespace
