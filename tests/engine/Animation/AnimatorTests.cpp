#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/AnimatorSystem.h"
#include "engine/Animation/PropertyBindings.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// Frames of 1/8 s: exact in binary, so frame k sits at k/8 s.
constexpr double kDt = 0.125;

using Clip = std::shared_ptr<AnimationClip>;
using Controller = std::shared_ptr<AnimatorController>;

// Arm moves from x 0 to x 4 over `length` seconds.
Clip ArmClip(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, loop);
    clip->Position("Arm", {{0.0f, {0, 0, 0}}, {length, {4, 0, 0}}});
    return clip;
}

// Records event calls with the frame they arrive on.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    void Hear(const std::string& name) {
        heard.push_back(name + "@" + std::to_string(Time::frameCount()));
    }
    void OnSmash() { Hear("EventOnSmash"); }
};

class AnimatorTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    GameObject* root = GameObject::Create("Root");
    Transform* arm = GameObject::Create("Arm", root->transform())->transform();
    Animator* animator = nullptr;
    Listener* listener = nullptr;

    void SetUp() override { arm->SetLocalPosition({0, 1, 0}); }

    Animator* Make(Controller controller) {
        animator = root->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        listener = root->AddComponent<Listener>();
        return animator;
    }
    std::string State() const { return animator->GetCurrentStateInfo().name; }
    // Handlers that log every event of `names` into the listener.
    void Listen(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            std::string n = name;
            animator->AddEventHandler(
                n, Action::WithTarget(listener, [this, n] { listener->Hear(n); }));
        }
    }
};

// The current clip's pose is written every step: a looping clip wraps, a clamped one holds.
TEST_F(AnimatorTest, PoseFollowsTheClip) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "clamp");
        auto c = std::make_shared<AnimatorController>("c");
        c->AddState("Move", ArmClip("Move", 1.0f, loop));
        if (animator) {
            animator->SetController(c);
        } else {
            Make(c);
        }
        test.Step(4, kDt);
        EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f);
        EXPECT_FLOAT_EQ(arm->localPosition().y, 0.0f);  // the key's y is written too
        test.Step(6, kDt);                              // 1.25 s
        EXPECT_FLOAT_EQ(arm->localPosition().x, loop ? 1.0f : 4.0f);
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 1.25f);
    }
}

TEST_F(AnimatorTest, TransitionsOnBoolIntAndFloatConditions) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddBool("go").AddInt("vic", -1).AddFloat("speed");
    c->AddState("Idle");
    c->AddState("Run");
    c->AddState("Win");
    c->AddState("Fast");
    c->AddTransition("Idle", "Run").If("go");
    c->AddTransition("Run", "Idle").IfNot("go");
    c->AddTransition("Run", "Win").Equals("vic", 1);
    c->AddTransition("Win", "Fast").Greater("speed", 0.5f);
    Make(c);
    test.Step(2, kDt);
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("go", true);
    test.Step(1, kDt);
    EXPECT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.125f);
    animator->SetInteger("vic", 0);
    test.Step(1, kDt);
    EXPECT_EQ(State(), "Run");
    animator->SetInteger("vic", 1);
    animator->SetFloat("speed", 0.5f);
    test.Step(1, kDt);
    EXPECT_EQ(State(), "Win");  // one transition per step before the time moves
    test.Step(1, kDt);
    EXPECT_EQ(State(), "Win");  // 0.5 is not above 0.5
    animator->SetFloat("speed", 0.75f);
    test.Step(1, kDt);
    EXPECT_EQ(State(), "Fast");
}

// A trigger is used up by the transition that takes it: it cannot also carry the next state on,
// in the same step or later. Unused, it waits.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnce) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddTrigger("hit");
    c->AddState("A");
    c->AddState("B");
    c->AddState("C");
    c->AddTransition("A", "B").If("hit");
    c->AddTransition("B", "C").If("hit");
    Make(c);
    animator->SetTrigger("hit");
    test.Step(1, kDt);
    EXPECT_EQ(State(), "B");
    test.Step(3, kDt);
    EXPECT_EQ(State(), "B");

    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    test.Step(1, kDt);
    EXPECT_EQ(State(), "B");

    animator->Play("C");
    animator->SetTrigger("hit");  // nothing leaves C on it: it stays set
    test.Step(2, kDt);
    animator->Play("A");
    test.Step(1, kDt);
    EXPECT_EQ(State(), "B");
}

// An exit-time transition waits for the source state's time, and carries the time past it into
// the next state.
TEST_F(AnimatorTest, ExitTimeTransitionCarriesTheOverflow) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Idle", ArmClip("Idle", 2.0f, true));
    c->AddState("Attack", ArmClip("Attack", 0.3f, false));
    c->AddTransition("Attack", "Idle").ExitTime(1.0f);
    Make(c);
    animator->Play("Attack");
    test.Step(2, kDt);
    EXPECT_EQ(State(), "Attack");
    test.Step(1, kDt);  // 0.375 s: 0.075 s past the end
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.075f / 2.0f, 1e-6f);
    EXPECT_NEAR(arm->localPosition().x, 4.0f * 0.075f / 2.0f, 1e-5f);
}

// On a looping state an exit time is met once per loop, when the loop passes it.
TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForTheNextPass) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddBool("stop");
    c->AddState("Spin", ArmClip("Spin", 1.0f, true));
    c->AddState("Rest");
    c->AddTransition("Spin", "Rest").If("stop").ExitTime(0.5f);
    Make(c);
    test.Step(5, kDt);  // 0.625: past the exit point of the first loop
    animator->SetBool("stop", true);
    test.Step(6, kDt);  // 1.375
    EXPECT_EQ(State(), "Spin");
    test.Step(1, kDt);  // 1.5: the second loop's exit point
    EXPECT_EQ(State(), "Rest");
}

// Any-state transitions come first and do not restart their own state unless allowed.
TEST_F(AnimatorTest, AnyStateTransitions) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddBool("dead").AddTrigger("open");
    c->AddState("Idle");
    c->AddState("Walk");
    c->AddState("Dead");
    c->AddState("Open");
    c->AddTransition("Idle", "Walk").IfNot("dead");
    c->AddAnyStateTransition("Dead").If("dead");
    c->AddAnyStateTransition("Open").If("open").ToSelf();
    Make(c);
    animator->SetBool("dead", true);
    test.Step(1, kDt);
    EXPECT_EQ(State(), "Dead");
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.375f);  // not restarted
    animator->SetBool("dead", false);
    animator->SetTrigger("open");
    test.Step(2, kDt);
    EXPECT_EQ(State(), "Open");
    animator->SetTrigger("open");
    test.Step(1, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.125f);  // restarted
}

// Events fire once, on the step that reaches their time and not before; those at a state's start
// on the step it is entered.
TEST_F(AnimatorTest, EventsFireOnceOnTheirFrame) {
    auto clip = ArmClip("Smash", 1.0f, false);
    clip->Event(0.0f, "Start").Event(0.5f, "EventOnSmash").Event(1.0f, "End");
    auto c = std::make_shared<AnimatorController>("c");
    c->AddBool("smash");
    c->AddState("Idle");
    c->AddState("Smash", clip);
    c->AddTransition("Idle", "Smash").If("smash");
    Make(c);
    Listen({"Start", "End"});
    animator->AddEventHandler("EventOnSmash", Action::Bind(listener, &Listener::OnSmash));
    test.Step(1, kDt);
    animator->SetBool("smash", true);
    test.Step(3, kDt);  // frames 2-4: Smash at 0.125 .. 0.375
    EXPECT_EQ(listener->heard, std::vector<std::string>{"Start@2"});
    test.Step(1, kDt);  // frame 5: 0.5
    EXPECT_EQ(listener->heard.back(), "EventOnSmash@5");
    test.Step(10, kDt);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start@2", "EventOnSmash@5", "End@9"}));
}

// On a looping clip events fire every loop, each loop once, even when a step spans loops.
TEST_F(AnimatorTest, LoopingEventsFireEveryLoop) {
    auto clip = ArmClip("Loop", 1.0f, true);
    clip->Event(0.0f, "Start").Event(0.25f, "Quarter");
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Loop", clip);
    Make(c);
    Listen({"Start", "Quarter"});
    test.Step(8, kDt);  // 0 .. 1.0: Start, Quarter, Start again at 1.0
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start@1", "Quarter@2", "Start@8"}));
    listener->heard.clear();
    test.Step(1, 2.5);  // 1.0 .. 3.5 in one frame
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Quarter@9", "Start@9", "Quarter@9",
                                                         "Start@9", "Quarter@9"}));
}

// Rebind puts the default pose back and resets the machine; Update(0) then writes the pose of
// the default state at time 0. Rebind also binds objects added since.
TEST_F(AnimatorTest, RebindAndUpdateZeroResetThePose) {
    auto open = ArmClip("Open", 1.0f, false);
    auto idle = std::make_shared<AnimationClip>("Idle");
    idle->Scale("Arm", {{0.0f, glm::vec3(0.5f)}}).Active("Late", {{0.0f, false}}).SetLength(1.0f);
    auto c = std::make_shared<AnimatorController>("c");
    c->AddBool("open");
    c->AddState("Idle", idle);
    c->AddState("Open", open);
    c->AddTransition("Idle", "Open").If("open");
    Make(c);
    test.Step(1, kDt);
    animator->SetBool("open", true);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(arm->localScale().x, 0.5f);
    test.log().Clear();

    GameObject* late = GameObject::Create("Late", root->transform());
    animator->Rebind();
    EXPECT_EQ(arm->localPosition(), glm::vec3(0, 1, 0));  // the pose before the first step
    EXPECT_EQ(arm->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("open"));
    EXPECT_TRUE(late->activeSelf());
    animator->Update(0.0f);
    EXPECT_FLOAT_EQ(arm->localScale().x, 0.5f);
    EXPECT_FALSE(late->activeSelf());
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, PlayAtANormalizedTime) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Idle");
    c->AddState("Move", ArmClip("Move", 2.0f, false));
    Make(c);
    animator->Play("Move", 0.5f);
    const AnimatorStateInfo info = animator->GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName("Move"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    animator->Update(0.0f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2.0f);
    animator->Play("Nowhere");
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no state 'Nowhere'"));
    EXPECT_EQ(State(), "Move");
}

// Real-time animators run while the game is paused; speed scales time; disabled ones hold.
TEST_F(AnimatorTest, UpdateModeSpeedAndEnabled) {
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Move", ArmClip("Move", 4.0f, false));
    Make(c);
    GameObject* other = GameObject::Create("Other");
    GameObject::Create("Arm", other->transform());
    Animator* real = other->AddComponent<Animator>();
    real->SetController(c);
    real->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);

    Time::SetTimeScale(0.0f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(real->GetCurrentStateInfo().normalizedTime, 0.125f);

    Time::SetTimeScale(1.0f);
    animator->SetSpeed(2.0f);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);
    animator->SetEnabled(false);
    test.Step(4, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);
    animator->SetEnabled(true);
    test.Step(1, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.3125f);
}

// A component outside the engine core registers its own properties; clips key them by name.
class Glow : public Component {
public:
    float intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v; }
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    SpriteRef sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) { sprite_ = std::move(s); }

private:
    float intensity_ = 1.0f;
    glm::vec4 color_{1.0f};
    SpriteRef sprite_;
};

TEST_F(AnimatorTest, RegisteredPropertiesAreAnimatedByName) {
    PropertyBindings::Register("Glow.intensity", &Glow::intensity, &Glow::SetIntensity);
    PropertyBindings::Register("Glow.color", &Glow::color, &Glow::SetColor);
    PropertyBindings::Register("Glow.sprite", &Glow::sprite, &Glow::SetSprite);
    Glow* glow = arm->gameObject()->AddComponent<Glow>();
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto clip = std::make_shared<AnimationClip>("Glow");
    clip->Float("Arm", "Glow.intensity", {{0.0f, 0.0f}, {1.0f, 2.0f}})
        .Color("Arm", "Glow.color", {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}})
        .Sprite("Arm", "Glow.sprite", {{0.0f, a}, {0.5f, b}})
        .Float("Arm", "Glow.missing", {{0.0f, 1.0f}})
        .Color("Arm", "Glow.intensity", {{0.0f, glm::vec4(1)}});
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Glow", clip);
    Make(c);
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(glow->intensity(), 0.5f);
    EXPECT_EQ(glow->color(), glm::vec4(0.75f, 0, 0.25f, 0.75f));
    EXPECT_EQ(glow->sprite(), a);
    test.Step(2, kDt);
    EXPECT_EQ(glow->sprite(), b);
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no animatable property 'Glow.missing'"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "the property takes float"));
}

// Mistakes are reported once each, not every frame.
TEST_F(AnimatorTest, WarnsOnceAboutUnknownNames) {
    auto clip = std::make_shared<AnimationClip>("c", true);
    clip->SetLength(0.25f).Event(0.0f, "Nobody");
    auto c = std::make_shared<AnimatorController>("c");
    c->AddBool("flag");
    c->AddState("S", clip);
    Make(c);
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("nope", true);
        animator->SetInteger("flag", 1);
    }
    test.Step(8, kDt);
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 3);
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no parameter 'nope'"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "'flag' is a bool, not a int"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "no handler for animation event 'Nobody'"));
}

// A handler whose component was destroyed is dropped without a fuss; the animator of a destroyed
// object stops being stepped.
TEST_F(AnimatorTest, DestroyedHandlersAndAnimators) {
    auto clip = std::make_shared<AnimationClip>("c", true);
    clip->SetLength(0.25f).Event(0.0f, "Tick");
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("S", clip);
    Make(c);
    GameObject* other = GameObject::Create("Other");
    auto* gone = other->AddComponent<Listener>();
    animator->AddEventHandler("Tick", Action::Bind(gone, &Listener::OnSmash));
    Listen({"Tick"});
    Destroy(other);
    test.Step(2, kDt);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Tick@1", "Tick@2"}));
    EXPECT_EQ(test.log().Count(LogLevel::Error), 0);
    EXPECT_EQ(AnimatorSystem::Of(test.world()).count(), 1u);
    Destroy(root);
    test.Step(1, kDt);
    EXPECT_EQ(AnimatorSystem::Of(test.world()).count(), 0u);
}

}  // namespace
