#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenSystem.h"

using namespace Engine;

namespace {

constexpr double kDt = 0.125;

class SequenceTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    TweenSystem& system = TweenSystem::Of(test.world());
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::string> calls;

    Tween X(float end, float duration) {
        return Tween::To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween Y(float end, float duration) {
        return Tween::To<float>([this] { return y; }, [this](float v) { y = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

// Append places after everything, Join at the last item's start, intervals and callbacks in line.
TEST_F(SequenceTest, TimelineOfAppendJoinIntervalAndCallback) {
    Sequence seq = Sequence::Create();
    seq.Append(X(4.0f, 0.5f))
        .Join(Y(8.0f, 1.0f))
        .AppendInterval(0.25f)
        .AppendCallback(
            [this] { calls.push_back("cb@" + std::to_string(x) + "," + std::to_string(y)); })
        .Append(X(0.0f, 0.5f));
    seq.OnComplete([this] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);

    test.Step(2, kDt);  // 0.25 s
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    test.Step(6, kDt);  // 1.0 s: the join ends, the interval runs
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 8.0f);
    EXPECT_TRUE(calls.empty());
    test.Step(2, kDt);  // 1.25 s: the callback, and the last tween at its start
    EXPECT_EQ(calls, std::vector<std::string>{"cb@4.000000,8.000000"});
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(x, 2.0f);
    test.Step(1, kDt);
    EXPECT_TRUE(seq.IsActive());
    test.Step(1, kDt);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_EQ(calls.back(), "done");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(seq.IsActive());
}

// Two tweens of one value back to back: each owns its half; a restart puts the first one's start
// back, a yoyo pass runs the timeline backwards.
TEST_F(SequenceTest, ConsecutiveTweensOfOneValueAcrossLoops) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(type == LoopType::Restart ? "restart" : "yoyo");
        x = 0.0f;
        Sequence seq = Sequence::Create();
        seq.Append(X(5.0f, 0.5f)).Append(X(10.0f, 0.5f)).SetLoops(2, type);
        test.Step(2, kDt);
        EXPECT_FLOAT_EQ(x, 2.5f);  // the second tween does not write before its time
        test.Step(4, kDt);
        EXPECT_FLOAT_EQ(x, 7.5f);
        test.Step(4, kDt);  // 1.25 s: a quarter into the second pass
        EXPECT_FLOAT_EQ(x, type == LoopType::Restart ? 2.5f : 7.5f);
        test.Step(6, kDt);
        EXPECT_FLOAT_EQ(x, type == LoopType::Restart ? 10.0f : 0.0f);
        EXPECT_FALSE(seq.IsActive());

        // Completing from the middle of the second tween runs both back in one move.
        x = 0.0f;
        Sequence again = Sequence::Create();
        again.Append(X(5.0f, 0.5f)).Append(X(10.0f, 0.5f)).SetLoops(2, type);
        test.Step(6, kDt);
        again.Complete();
        EXPECT_FLOAT_EQ(x, type == LoopType::Restart ? 10.0f : 0.0f);
    }
}

TEST_F(SequenceTest, InsertAtTimeAndNestedCallbacks) {
    Sequence seq = Sequence::Create();
    Tween late = Y(1.0f, 0.25f);
    late.OnComplete([this] { calls.push_back("late"); });
    seq.Append(X(1.0f, 1.0f)).Insert(0.5f, late).InsertCallback(0.0f, [this] {
        calls.push_back("zero");
    });
    test.Step(1, kDt);
    EXPECT_EQ(calls, std::vector<std::string>{"zero"});
    test.Step(4, kDt);  // 0.625 s
    EXPECT_FLOAT_EQ(y, 0.5f);
    test.Step(1, kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "late"}));
    EXPECT_FLOAT_EQ(x, 0.75f);
}

// Killing the target of a child kills a sequence that has no target of its own; tweens that
// already played, or belong to a sequence, cannot join another.
TEST_F(SequenceTest, KillByTargetAndRefusedChildren) {
    Transform* t = GameObject::Create("T")->transform();
    Sequence seq = Sequence::Create();
    Tween move = Tween::Move(t, {1, 0, 0}, 1.0f);
    seq.Append(move);
    EXPECT_TRUE(Tween::IsTweening(t));
    move.Kill();  // refused: the sequence drives it
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "belongs to a sequence"));
    EXPECT_EQ(Tween::Kill(t), 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(move.IsActive());

    Tween played = X(1.0f, 1.0f);
    test.Step(1, kDt);
    Sequence other = Sequence::Create();
    other.Append(played);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "before it plays"));
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    EXPECT_TRUE(played.IsActive());
}

// A sequence on real time runs through a paused game; its ease bends the whole timeline.
TEST_F(SequenceTest, RealTimeAndEasedTimeline) {
    Time::SetTimeScale(0.0f);
    Sequence seq = Sequence::Create();
    seq.Append(X(1.0f, 1.0f)).SetRealTime().SetEase(Ease::InQuad);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(x, 0.25f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
