/*
 * Builds a state machine by appending parameters, states and transitions, and can check the
 * result. Transitions refer to states and parameters by name, so these may be added in any order;
 * Validate resolves the names later through FindState and FindParameter. SetDefaultState is the
 * exception: it looks its name up at once. Transition methods return the transition and parameter
 * methods the controller, so a chain goes on with whatever the last call returned.
 */
#include "engine/Animation/AnimatorController.h"

#include <fmt/core.h>

#include "engine/Core/Log.h"

namespace Engine {

// Appends instead of replacing, so chained calls add up: If("armed").Less("height", 2) leaves two
// conditions, and both must hold.
AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    conditions.push_back({std::move(parameter), AnimatorConditionMode::If, 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    conditions.push_back({std::move(parameter), AnimatorConditionMode::IfNot, 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
    conditions.push_back({std::move(parameter), AnimatorConditionMode::Greater, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
    conditions.push_back({std::move(parameter), AnimatorConditionMode::Less, threshold});
    return *this;
}

// The value shares the float threshold of the other modes; whole numbers are exact there up to
// 16777216 in magnitude.
AnimatorTransition& AnimatorTransition::Equals(std::string parameter, int value) {
    conditions.push_back(
        {std::move(parameter), AnimatorConditionMode::Equals, static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, int value) {
    conditions.push_back(
        {std::move(parameter), AnimatorConditionMode::NotEqual, static_cast<float>(value)});
    return *this;
}

// Setting the flag is what makes the exit time count, as exitTime already holds 1 by default.
// Negative times become 0, while values above 1 are kept: -0.5 gives 0 and 2.5 stays 2.5.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = std::max(0.0f, normalizedTime);
    return *this;
}

// Clamped at the bottom only: -0.2 starts the destination at 0, and 1.5 is stored as given.
AnimatorTransition& AnimatorTransition::Offset(float normalizedTime) {
    offset = std::max(0.0f, normalizedTime);
    return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// The entry has a default slot for each kind of value; only the one matching the type is filled
// from the argument, the others stay zero or false.
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Float, defaultValue, 0, false});
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Int, 0.0f, defaultValue, false});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, 0.0f, 0, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f, 0, false});
    return *this;
}

// The returned reference stays valid while more states are added, because a deque does not move
// its elements on push_back. Use it to set writeDefaults, which starts out false here.
AnimatorState& AnimatorController::AddState(std::string name,
                                            std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    states_.push_back({std::move(name), std::move(clip), speed, false});
    return states_.back();
}

// Needs the state to exist already, since it stores an index and not the name. Indices stay right
// afterwards because states are only ever appended. An unknown name is logged and leaves the
// previous default in place.
AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Error("AnimatorController '{}': no state '{}' to make the default", name_, name);
    } else {
        defaultState_ = index;
    }
    return *this;
}

// Neither name is checked here. The reference returned points at the stored element, so conditions
// chained on it reach the controller, and it survives later additions.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transitions_.push_back(std::move(transition));
    return transitions_.back();
}

// The empty source name is what isAnyState tests for.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    return AddTransition({}, std::move(to));
}

// Exact match in the order added, so the first of two equal names wins; -1 when there is none.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Changes nothing and does not stop at the first problem, so one call reports everything it finds.
// An empty result means that none of these checks failed.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    if (states_.empty()) {
        problems.push_back(fmt::format("controller '{}' has no states", name_));
    }
    for (const AnimatorTransition& t : transitions_) {
        const std::string label =
            fmt::format("transition {} -> {}", t.isAnyState() ? "(any state)" : t.from, t.to);
        if (!t.isAnyState() && FindState(t.from) < 0) {
            problems.push_back(label + ": no state '" + t.from + "'");
        }
        if (FindState(t.to) < 0) {
            problems.push_back(label + ": no state '" + t.to + "'");
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            problems.push_back(label + ": needs a condition or an exit time");
        }
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            // The type check below would index parameters_ with -1, so an unknown parameter ends
            // the work on this condition.
            if (p < 0) {
                problems.push_back(label + ": no parameter '" + c.parameter + "'");
                continue;
            }
            const AnimatorParameterType type = parameters_[p].type;
            using M = AnimatorConditionMode;
            // Bools and triggers hold a yes or no, floats and ints a number that can be ordered.
            const bool flag =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            bool fits = true;
            switch (c.mode) {
                case M::If:
                    fits = flag;
                    break;
                // A trigger is refused here though If accepts it: IfNot("hit") on a trigger "hit"
                // is reported.
                case M::IfNot:
                    fits = type == AnimatorParameterType::Bool;
                    break;
                case M::Greater:
                case M::Less:
                    fits = !flag;
                    break;
                // Floats are left to Greater and Less; exact comparison is for ints alone.
                case M::Equals:
                case M::NotEqual:
                    fits = type == AnimatorParameterType::Int;
                    break;
            }
            if (!fits) {
                problems.push_back(label + ": condition does not fit parameter '" + c.parameter +
                                   "'");
            }
        }
    }
    return problems;
}

}  // namespace Engine
