#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A move from one state (or from any state) to another. It is taken when all its conditions
// hold and, with an exit time, once the source state's normalised time reaches `exitTime` (each
// loop of a looping state; any time after for a clamped one). The switch is immediate (no
// crossfade). Triggers in its conditions are used up when it is taken.
struct AnimatorTransition {
    std::string from;  // empty for an any-state transition
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float offset = 0.0f;    // normalised start time in the destination
    // Any-state transitions only: may restart the state they lead to.
    bool canTransitionToSelf = false;

    bool isAnyState() const { return from.empty(); }

    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& Equals(std::string parameter, int value);
    AnimatorTransition& NotEqual(std::string parameter, int value);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Offset(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state of 1 s
    float speed = 1.0f;
    // Properties the other clips animate but this one does not go back to their default pose.
    bool writeDefaults = false;
};

// A state machine asset, defined in content code and shared by animators:
//
//   auto c = std::make_shared<AnimatorController>("Hammer");
//   c->AddBool("smash");
//   c->AddState("Idle", idleClip);
//   c->AddState("Smash", smashClip);
//   c->AddTransition("Idle", "Smash").If("smash");
//   c->AddTransition("Smash", "Idle").IfNot("smash");
//
// The first state added is the default one unless SetDefaultState says otherwise. Any-state
// transitions are checked before the current state's, each list in the order added. Not changed
// once an animator has bound it (transitions are kept at stable addresses while building).
class AnimatorController {
public:
    explicit AnimatorController(std::string name);

    const std::string& name() const { return name_; }

    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                            float speed = 1.0f);
    AnimatorController& SetDefaultState(std::string_view name);

    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Problems that make parts of the machine unusable (unknown states or parameters, conditions
    // of the wrong type, transitions that could never be taken), one message each.
    std::vector<std::string> Validate() const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace Engine
