/*
 * Checks how animation clips evaluate their tracks and work out their length, and how an animator
 * controller reports mistakes in its set-up. Clips and controllers are built with chained calls
 * and then queried directly, with no scene or running animator. Tracks are read by index, in the
 * order in which they were added.
 */
#include <gtest/gtest.h>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/AnimatorController.h"

using namespace Engine;

namespace {

TEST(AnimationClipTest, TracksInterpolateOrStep) {
    AnimationClip clip("c");
    clip.Float("", "X.value", {{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}})
        .Float("", "X.steps", {{0.0f, 1.0f}, {1.0f, 2.0f}}, Interpolation::Stepped)
        .Active("Child", {{0.0f, false}, {0.5f, true}})
        .Rotation("", {{0.0f, glm::angleAxis(0.0f, glm::vec3(0, 1, 0))},
                       {1.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}});
    const auto& t = clip.tracks();
    // Keys were given out of order.
    EXPECT_FLOAT_EQ(std::get<float>(t[0].Evaluate(0.25f)), 2.5f);
    // Halfway between 10 at 1.0 s and 0 at 2.0 s, hence 5.
    EXPECT_FLOAT_EQ(std::get<float>(t[0].Evaluate(1.5f)), 5.0f);
    // Outside the keys the nearest end value holds: the first before 0 s, the last after 2 s.
    EXPECT_FLOAT_EQ(std::get<float>(t[0].Evaluate(-1.0f)), 0.0f);
    EXPECT_FLOAT_EQ(std::get<float>(t[0].Evaluate(3.0f)), 0.0f);
    // A stepped track keeps the earlier value right up to the next key and changes exactly at its
    // time.
    EXPECT_FLOAT_EQ(std::get<float>(t[1].Evaluate(0.99f)), 1.0f);
    EXPECT_FLOAT_EQ(std::get<float>(t[1].Evaluate(1.0f)), 2.0f);
    EXPECT_EQ(t[2].interpolation, Interpolation::Stepped);  // bools always step
    EXPECT_FALSE(std::get<bool>(t[2].Evaluate(0.49f)));
    EXPECT_TRUE(std::get<bool>(t[2].Evaluate(0.5f)));
    // Halfway through a turn from 0 to 90 degrees, so the angle is 45.
    const glm::quat half = std::get<glm::quat>(t[3].Evaluate(0.5f));
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
}

TEST(AnimationClipTest, LengthFromKeysAndEventsUnlessSet) {
    AnimationClip clip("c");
    clip.Float("", "p", {{0.0f, 0.0f}, {0.75f, 1.0f}});
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
    // The event at 1.25 s lies past the last key at 0.75 s and so extends the clip. Events are
    // sorted by time, although "late" was added first.
    clip.Event(1.25f, "late").Event(0.5f, "early");
    EXPECT_FLOAT_EQ(clip.length(), 1.25f);
    EXPECT_EQ(clip.events().front().name, "early");
    // A length set by hand replaces the one derived from keys and events.
    clip.SetLength(2.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    // A track without keys would have no value to return, so it is refused when added.
    EXPECT_THROW(clip.Float("", "p", {}), std::invalid_argument);
}

TEST(AnimatorControllerTest, ValidateNamesEveryProblem) {
    AnimatorController c("c");
    c.AddBool("flag").AddFloat("speed").AddTrigger("hit");
    c.AddState("A");
    c.AddState("B");
    // The one valid transition; it must add no entry to the list.
    c.AddTransition("A", "B").If("flag");                   // fine
    c.AddTransition("A", "Nowhere").If("flag");             // unknown state
    c.AddTransition("B", "A");                              // neither condition nor exit time
    c.AddTransition("B", "A").Equals("speed", 1);           // Equals needs an int
    c.AddAnyStateTransition("B").If("missing");             // unknown parameter
    c.AddTransition("B", "A").IfNot("hit").ExitTime(1.0f);  // IfNot on a trigger
    const std::vector<std::string> problems = c.Validate();
    // Six transitions less the valid one. An ASSERT protects the indexing below, which relies on
    // problems being listed in the order the transitions were added.
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("Nowhere"), std::string::npos);
    EXPECT_NE(problems[1].find("condition or an exit time"), std::string::npos);
    EXPECT_NE(problems[2].find("speed"), std::string::npos);
    EXPECT_NE(problems[3].find("missing"), std::string::npos);
    EXPECT_NE(problems[4].find("hit"), std::string::npos);
}

}  // namespace
