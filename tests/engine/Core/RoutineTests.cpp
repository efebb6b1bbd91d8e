/*
 * Checks coroutines owned by a component: when each kind of wait ends, how routines nest and what
 * stops them. A routine runs at once up to its first wait and is then resumed as the world is
 * stepped, so the tests push marks into a vector and compare it between steps. The last tests
 * cover fixed steps, first as a plain calculation and then through FixedUpdate in a running world.
 */
#include <gtest/gtest.h>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Routine.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    // Declared after the world, because members are initialised in order and Create needs a world
    // to put the object in.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> steps;
};

// The coroutine keeps only a reference to steps, which must outlive it, but it takes mark by
// value, so the text survives the caller's temporary.
Routine WaitThenMark(std::vector<std::string>& steps, double seconds, std::string mark) {
    co_await Wait(seconds);
    steps.push_back(std::move(mark));
}

Routine WaitRealThenMark(std::vector<std::string>& steps, double seconds, std::string mark) {
    co_await WaitRealtime(seconds);
    steps.push_back(std::move(mark));
}

TEST_F(RoutineTest, RunsSynchronouslyUntilTheFirstWait) {
    // State goes in as parameters because those are kept in the coroutine's frame. Captures would
    // live in the lambda object, a temporary that is gone before the routine resumes.
    host->StartRoutine([](std::vector<std::string>& s) -> Routine {
        s.push_back("before");
        co_await NextFrame();
        s.push_back("after");
    }(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    test.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
}

// A wait of 0.3 s of game time ends on the frame game time reaches it, at every time scale
// except 0, which freezes it.
TEST_F(RoutineTest, GameTimeWaitFollowsTimeScale) {
    struct Case {
        float scale;
        int framesBefore;  // frames of 0.1 s real time that must not end the wait
    };
    // At scale 1 each frame adds 0.1 s, so the third reaches 0.3 s; at scale 0.5 each adds 0.05 s,
    // so it takes the sixth.
    for (const Case c : {Case{1.0f, 2}, Case{0.5f, 5}}) {
        SCOPED_TRACE(c.scale);
        steps.clear();
        Time::SetTimeScale(c.scale);
        host->StartRoutine(WaitThenMark(steps, 0.3, "done"));
        test.Step(c.framesBefore, 0.1);
        EXPECT_TRUE(steps.empty());
        test.Step(1, 0.1);
        EXPECT_EQ(steps.size(), 1u);
    }
}

TEST_F(RoutineTest, ZeroTimeScaleFreezesGameWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0.0f);
    host->StartRoutine(WaitThenMark(steps, 0.2, "game"));
    host->StartRoutine(WaitRealThenMark(steps, 0.2, "real"));
    test.Step(1, 0.1);
    EXPECT_TRUE(steps.empty());
    test.Step(1, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"real"}));
    // Ten seconds of real time add nothing to the game wait, which afterwards still needs its full
    // 0.2 s, or two frames.
    test.Step(100, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    test.Step(2, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrameFromTheNext) {
    // The condition holds from the start, so the empty list below shows that it is not tested when
    // the wait begins.
    bool flag = true;
    host->StartRoutine([](bool& f, std::vector<std::string>& s) -> Routine {
        co_await WaitUntil([&f] { return f; });
        s.push_back("passed");
    }(flag, steps));
    EXPECT_TRUE(steps.empty()) << "never resumes in the frame it started";
    flag = false;
    test.Step(3);
    EXPECT_TRUE(steps.empty());
    flag = true;
    test.Step();
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
    auto inner = [](std::vector<std::string>& s) -> Routine {
        s.push_back("inner-start");
        co_await Wait(0.1);
        s.push_back("inner-end");
    };
    host->StartRoutine([](std::vector<std::string>& s, auto inner) -> Routine {
        s.push_back("outer-start");
        // The inner routine starts within the same call, and when it ends the outer one resumes in
        // that same frame, so a single step adds both end marks.
        co_await inner(s);
        s.push_back("outer-end");
    }(steps, inner));
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-start", "inner-start"}));
    test.Step(1, 0.1);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

// The routine begins before any step, so the frame number in the mark shows that it resumed in
// frame 1 itself and not a frame later.
TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    host->StartRoutine([](std::vector<std::string>& s) -> Routine {
        co_await EndOfFrame();
        s.push_back("end-of-frame " + std::to_string(Time::frameCount()));
    }(steps));
    test.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"end-of-frame 1"}));
}

TEST_F(RoutineTest, StopByNameAndByDeactivation) {
    host->StartRoutine(WaitThenMark(steps, 0.1, "a"), "a");
    host->StartRoutine(WaitThenMark(steps, 0.1, "b"), "b");
    host->StopRoutine("a");
    test.Step(1, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"b"}));

    host->StartRoutine(WaitThenMark(steps, 0.1, "c"));
    // Switching off and straight on again, with no step between, is enough to end routine c. The
    // two steps that follow run past its 0.1 s, so a surviving routine would have left its mark.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    test.Step(2, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"b"})) << "deactivation stops routines for good";
}

TEST_F(RoutineTest, DestroyStopsRoutinesAndFreesTheirFrames) {
    auto alive = std::make_shared<int>(1);
    host->StartRoutine([](std::shared_ptr<int> keep) -> Routine {
        co_await Wait(10.0);
        (void)keep;
    }(alive));
    // One count belongs to the local variable and one to the parameter kept in the suspended
    // frame, so the count shows when that frame is freed.
    EXPECT_EQ(alive.use_count(), 2);
    Destroy(host->gameObject());
    test.Step();
    EXPECT_EQ(alive.use_count(), 1) << "the routine's frame was destroyed with its owner";
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFails) {
    host->gameObject()->SetActive(false);
    // A refused start returns 0 in place of a routine id and logs an error.
    EXPECT_EQ(host->StartRoutine(WaitThenMark(steps, 0.1, "x")), 0u);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "inactive"));
}

// A running coroutine cannot be cut off midway, so it goes on to its next co_await and is dropped
// there: "ran on" appears and "never" does not.
TEST_F(RoutineTest, StopAllFromInsideARoutineEndsItAtItsNextWait) {
    host->StartRoutine([](Host* h, std::vector<std::string>& s) -> Routine {
        co_await NextFrame();
        h->StopAllRoutines();
        s.push_back("ran on");
        co_await NextFrame();
        s.push_back("never");
    }(host, steps));
    test.Step(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"ran on"}));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }());
    test.Step();
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "bad step"));
    // The failed routine is also taken off the world's list, so it is not resumed again.
    EXPECT_EQ(test.world().routines().count(), 0u);
}

// Time carried over plus the new delta is cut into whole fixed steps and the rest is handed on. In
// the first row 0.05 s gives two steps of 0.02 and leaves 0.01, which the second row takes in and
// completes to one step. In the last row 5 s is capped at 0.1 s, giving five steps, and the excess
// is discarded instead of being carried over.
TEST(FixedSteps, AccumulatorCutsStepsAndCaps) {
    struct Case {
        double accumulated, delta, fixed, maximum;
        int steps;
        double remainder;
    };
    const Case cases[] = {
        {0.0, 0.05, 0.02, 1.0 / 3, 2, 0.01},
        {0.01, 0.01, 0.02, 1.0 / 3, 1, 0.0},
        {0.0, 0.1 + 0.1 + 0.1, 0.1, 1.0 / 3, 3, 0.0},  // rounding just under 0.3
        {0.0, 0.0, 0.02, 1.0 / 3, 0, 0.0},             // time scale 0
        {0.0, 5.0, 0.02, 0.1, 5, 0.0},                 // a long stall is capped
    };
    for (const Case& c : cases) {
        const FixedSteps result = AdvanceFixedSteps(c.accumulated, c.delta, c.fixed, c.maximum);
        EXPECT_EQ(result.steps, c.steps) << c.delta;
        EXPECT_NEAR(result.remainder, c.remainder, 1e-9) << c.delta;
    }
}

class Physicsish : public Component {
public:
    int fixedCalls = 0;
    float seenDelta = 0;

protected:
    void FixedUpdate() override {
        ++fixedCalls;
        // Inside FixedUpdate, deltaTime reads as the fixed step and not as the length of the
        // frame.
        seenDelta = Time::deltaTime();
    }
};

TEST(FixedUpdate, RunsAtTheFixedRateAndSlowsWithTimeScale) {
    Testing::TestWorld test;
    auto* p = GameObject::Create("P")->AddComponent<Physicsish>();
    Time::SetFixedDeltaTime(0.02f);
    test.Step(1, 0.01);  // Start frame
    // Leaves the starting frame out of the count.
    p->fixedCalls = 0;
    test.Step(10, 0.02);
    EXPECT_EQ(p->fixedCalls, 10);
    EXPECT_FLOAT_EQ(p->seenDelta, 0.02f);
    // Ten frames of 0.02 s at half speed make 0.1 s of game time, which is five fixed steps; the
    // step length itself does not shrink.
    Time::SetTimeScale(0.5f);
    p->fixedCalls = 0;
    test.Step(10, 0.02);
    EXPECT_EQ(p->fixedCalls, 5);
}

}  // namespace
