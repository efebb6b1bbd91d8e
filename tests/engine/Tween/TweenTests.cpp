#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenSystem.h"

using namespace Engine;

namespace {

// Frames of 1/8 s: exact in binary, so frame k sits at k/8 s with no rounding.
constexpr double kDt = 0.125;

class TweenTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    // Installed with the world, as the app should, so tweens made inside the first frame are timed
    // like later ones.
    TweenSystem& system = TweenSystem::Of(test.world());
    float value = 0.0f;
    std::vector<std::string> calls;

    Tween ValueTo(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Records every callback of `tween` into `calls` as "<name>.<Callback>".
    void Record(Tween& tween, const std::string& name) {
        tween.OnStart([this, name] { calls.push_back(name + ".Start"); })
            .OnStepComplete([this, name] { calls.push_back(name + ".Step"); })
            .OnComplete([this, name] { calls.push_back(name + ".Complete"); })
            .OnKill([this, name] { calls.push_back(name + ".Kill"); });
    }
};

// The value at frame k of a 1 s tween is the ease at k/8, for one ease of each family; the tween
// ends on frame 8 exactly and not before.
TEST_F(TweenTest, ValuesFollowTheEaseFrameByFrame) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutCubic, Ease::InOutQuart, Ease::OutBack,
                      Ease::InElastic, Ease::OutBounce, Ease::InOutSine, Ease::OutExpo}) {
        SCOPED_TRACE(EaseName(ease));
        value = 2.0f;
        Tween tween = ValueTo(12.0f, 1.0f).SetEase(ease);
        for (int k = 1; k <= 8; ++k) {
            EXPECT_TRUE(tween.IsActive()) << "frame " << k;
            test.Step(1, kDt);
            EXPECT_NEAR(value, 2.0f + 10.0f * ApplyEase(ease, k / 8.0f), 1e-4f) << "frame " << k;
        }
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    ValueTo(1.0f, 1.0f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

// The start value is read when the delay ends, so a change during the delay is kept.
TEST_F(TweenTest, DelayWaitsAndReadsTheStartLate) {
    Tween tween = ValueTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Record(tween, "t");
    test.Step(3, kDt);
    EXPECT_TRUE(calls.empty());
    value = 2.0f;
    test.Step(1, kDt);  // 0.5 s: the delay is over, the tween is at its start
    EXPECT_EQ(calls, std::vector<std::string>{"t.Start"});
    EXPECT_FLOAT_EQ(value, 2.0f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(value, 6.0f);
    test.Step(3, kDt);
    EXPECT_TRUE(tween.IsActive());
    test.Step(1, kDt);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

// Three yoyo passes of 0.5 s: up, down, up; a restart loop jumps back to the start.
TEST_F(TweenTest, LoopsYoyoAndRestart) {
    Tween yoyo = ValueTo(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    int steps = 0;
    yoyo.OnStepComplete([&] { ++steps; });
    const float expected[] = {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10};
    for (float e : expected) {
        test.Step(1, kDt);
        EXPECT_FLOAT_EQ(value, e);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(yoyo.IsActive());

    value = 0.0f;
    Tween restart = ValueTo(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    test.Step(5, kDt);
    EXPECT_FLOAT_EQ(value, 2.5f);
    test.Step(3, kDt);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(restart.IsActive());
}

// Endless loops run until killed; Complete ends the current pass at its end value.
TEST_F(TweenTest, EndlessLoopsRunUntilStopped) {
    Tween tween = ValueTo(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    test.Step(101, kDt);  // 50.5 s: pass 101 (backwards) at a quarter
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FLOAT_EQ(value, 7.5f);
    bool completed = false;
    tween.OnComplete([&] { completed = true; });
    tween.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 0.0f);  // the end of a backwards pass
    EXPECT_FALSE(tween.IsActive());
}

// Speed-based: the duration is the distance over the speed, known when the tween starts.
TEST_F(TweenTest, SpeedSetsTheDuration) {
    value = 2.0f;
    Tween tween = ValueTo(12.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(tween.Duration(), 0.0f);
    test.Step(8, kDt);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    test.Step(11, kDt);
    EXPECT_TRUE(tween.IsActive());
    test.Step(1, kDt);
    EXPECT_FALSE(tween.IsActive());

    glm::vec3 v(0.0f);
    Tween::To<glm::vec3>([&] { return v; }, [&](glm::vec3 x) { v = x; }, {3, 4, 0}, 10.0f)
        .SetSpeedBased()
        .SetEase(Ease::Linear);
    test.Step(2, kDt);  // 5 units at 10 per second: 0.5 s
    EXPECT_NEAR(v.x, 1.5f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
}

// Real-time tweens run while the time scale is 0; game-time ones wait.
TEST_F(TweenTest, RealTimeIgnoresTheTimeScale) {
    float game = 0.0f;
    Tween::To<float>([&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tween real = ValueTo(1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
    Time::SetTimeScale(0.0f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(game, 0.0f);
    test.Step(4, kDt);
    EXPECT_FALSE(real.IsActive());
    Time::SetTimeScale(0.5f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(game, 0.25f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    Tween a = ValueTo(10.0f, 1.0f).SetEase(Ease::Linear);
    Record(a, "a");
    test.Step(4, kDt);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(value, 5.0f);  // stays where it was
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Kill"}));

    calls.clear();
    Tween b = ValueTo(20.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Record(b, "b");
    test.Step(1, kDt);
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"b.Start", "b.Step", "b.Step", "b.Complete", "b.Kill"}));
    b.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(calls.size(), 5u);
}

// Callbacks of one run in order; OnUpdate after every step's value.
TEST_F(TweenTest, CallbackOrder) {
    Tween tween = ValueTo(1.0f, 0.25f).SetLoops(2);
    Record(tween, "t");
    tween.OnUpdate([this] { calls.push_back("t.Update(" + std::to_string(value) + ")"); });
    test.Step(5, kDt);
    const std::vector<std::string> expected = {
        "t.Start", "t.Update(0.750000)", "t.Update(1.000000)",
        "t.Step",  "t.Update(0.750000)", "t.Update(1.000000)",
        "t.Step",  "t.Complete",         "t.Kill"};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    ValueTo(2.0f, 0.5f).SetRelative();
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// Tweens are killed by target, by id or all at once, and report whether a target is tweening.
TEST_F(TweenTest, KillByTargetAndId) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Tween::Move(a, {1, 0, 0}, 1.0f);
    Tween::Scale(a, 2.0f, 1.0f);
    Tween::Move(b, {1, 0, 0}, 1.0f).SetId("b-move");
    Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetId("plain");
    test.Step(1, kDt);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_EQ(Tween::ActiveCount(), 4);

    EXPECT_EQ(Tween::Kill(a, true), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_FLOAT_EQ(a->position().x, 1.0f);
    EXPECT_FLOAT_EQ(a->localScale().y, 2.0f);
    EXPECT_TRUE(Tween::IsTweening(b));

    EXPECT_EQ(Tween::KillById("b-move"), 1);
    EXPECT_FALSE(Tween::IsTweening(b));
    EXPECT_LT(b->position().x, 1.0f);
    EXPECT_TRUE(Tween::IsTweeningId("plain"));
    EXPECT_EQ(Tween::KillAll(), 1);
    test.Step(1, kDt);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// KillObject stops tweens of the object and of any of its components.
TEST_F(TweenTest, KillObjectCoversItsComponents) {
    GameObject* go = GameObject::Create("Go");
    Tween::Move(go->transform(), {1, 1, 1}, 1.0f);
    Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(go);
    EXPECT_EQ(Tween::KillObject(go), 2);
}

// Destroying the target ends its tweens without a callback; the setter is never called on the
// freed transform (the sanitiser build would catch it).
TEST_F(TweenTest, TweenOfADestroyedTargetDiesQuietly) {
    GameObject* go = GameObject::Create("Doomed");
    Tween tween = Tween::Move(go->transform(), {5, 0, 0}, 1.0f);
    Record(tween, "t");
    test.Step(2, kDt);
    Destroy(go);
    test.Step(3, kDt);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls, std::vector<std::string>{"t.Start"});
}

// A component that starts a tween from Update on its first frame.
class Starter : public Component {
public:
    float* value = nullptr;
    Tween tween;

protected:
    void Update() override {
        if (!tween.IsActive() && Time::frameCount() == 1) {
            tween = Tween::To<float>([this] { return *value; }, [this](float v) { *value = v; },
                                     1.0f, 0.5f)
                        .SetEase(Ease::Linear);
        }
    }
};

// Made in Update, a tween shows its start value in that frame and counts time from the next;
// made in a tween callback, it starts at the next step.
TEST_F(TweenTest, TweensStartCleanlyWhereverTheyAreMade) {
    auto* starter = GameObject::Create("Starter")->AddComponent<Starter>();
    starter->value = &value;
    test.Step(1, kDt);
    ASSERT_TRUE(starter->tween.IsActive());
    EXPECT_FLOAT_EQ(value, 0.0f);
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(value, 0.5f);
    test.Step(2, kDt);
    EXPECT_FALSE(starter->tween.IsActive());

    float second = 0.0f;
    Tween next;
    ValueTo(2.0f, 0.25f).OnComplete([&] {
        next = Tween::To<float>([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
                   .SetEase(Ease::Linear)
                   .OnStart([&] { calls.push_back("next.Start"); });
    });
    test.Step(2, kDt);
    EXPECT_TRUE(next.IsActive());
    EXPECT_TRUE(calls.empty());
    test.Step(1, kDt);
    EXPECT_EQ(calls, std::vector<std::string>{"next.Start"});
    EXPECT_FLOAT_EQ(second, 0.25f);
}

// A throwing callback is logged and the tween still completes.
TEST_F(TweenTest, ThrowingCallbackIsLogged) {
    bool completed = false;
    ValueTo(1.0f, 0.25f)
        .SetId("bad")
        .OnStart([] { throw std::runtime_error("boom"); })
        .OnComplete([&] { completed = true; });
    test.Step(2, kDt);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "boom"));
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, PausedTweensHold) {
    Tween tween = ValueTo(1.0f, 1.0f).SetEase(Ease::Linear);
    test.Step(2, kDt);
    tween.Pause();
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
