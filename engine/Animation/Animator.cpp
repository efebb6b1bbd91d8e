/*
 * Runs a controller's state machine on a game object and its descendants. Bind resolves the tracks
 * of each clip to entries in one shared property list, where each entry also keeps the value found
 * when it was first bound. Step then does the work in a fixed order: take a transition whose
 * conditions hold, move the state time, follow exit times, write the pose, and call the event
 * handlers last. Parameters sit in a list parallel to the controller's and affect only the choice
 * of transitions. A state index of -1 means no state is current, and binding then enters the
 * default one.
 */
#include "engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Animation/AnimatorSystem.h"
#include "engine/Animation/PropertyBindings.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"

namespace Engine {
namespace {

// Transitions one step may chain through exit times (zero-length states could loop forever).
constexpr int kMaxChainedTransitions = 8;
// Loops of one clip whose events one step may fire (a tiny clip after a long frame).
constexpr double kMaxEventLoops = 64.0;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Puts the animated properties back before the old bindings are dropped, so a later Bind
    // captures the resting values as defaults and not a half-played pose.
    if (bound_) {
        WriteDefaults();
    }
    controller_ = std::move(controller);
    bound_ = false;
    properties_.clear();
    clipTracks_.clear();
    ResetParameters();
    // Lets the next Bind enter the new controller's default state.
    state_ = -1;
    if (controller_) {
        for (const std::string& problem : controller_->Validate()) {
            Log::Error("AnimatorController '{}': {}", controller_->name(), problem);
        }
        // On an inactive object binding waits for Awake, Play or the first Step.
        if (gameObject() && gameObject()->activeInHierarchy()) {
            Bind();
        }
    }
}

void Animator::Awake() {
    // SetController or Play may have bound the animator already.
    if (controller_ && !bound_) {
        Bind();
    }
}

void Animator::OnEnable() {
    AnimatorSystem::Of(World::Current()).Register(this);
}

void Animator::OnDisable() {
    // Disabling has to work without a current world, or with one that has no AnimatorSystem.
    if (World::HasCurrent()) {
        if (auto* system = World::Current().GetSystem<AnimatorSystem>()) {
            system->Unregister(this);
        }
    }
}

// --- Binding -------------------------------------------------------------------------------

void Animator::Bind() {
    // Set even without a controller. The property list is not cleared here, so a rebind keeps the
    // defaults captured earlier.
    bound_ = true;
    clipTracks_.clear();
    if (!controller_) {
        return;
    }
    for (const AnimatorState& state : controller_->states()) {
        // States may share a clip; its tracks are resolved once and found by the clip's address.
        if (!state.clip || clipTracks_.count(state.clip.get())) {
            continue;
        }
        std::vector<BoundTrack>& tracks = clipTracks_[state.clip.get()];
        for (const AnimationTrack& track : state.clip->tracks()) {
            const std::string where = state.clip->name() + ":" + track.path + ":" + track.property;
            // A track that cannot be bound is skipped with a warning, and the rest of the clip
            // still plays.
            const PropertyBinding* binding = PropertyBindings::Find(track.property);
            if (!binding) {
                WarnOnce("binding " + track.property,
                         "no animatable property '" + track.property + "' (clip " + where + ")");
                continue;
            }
            // Evaluate returns the track's own value type, so this check keeps the setter from
            // getting a type the property does not take.
            if (binding->valueIndex != track.valueIndex()) {
                WarnOnce("type " + where, std::string("clip ") + where + " keys " +
                                              AnimationValueTypeName(track.valueIndex()) +
                                              " values, the property takes " +
                                              AnimationValueTypeName(binding->valueIndex));
                continue;
            }
            GameObject* object = gameObject();
            if (!track.path.empty()) {
                Transform* found = transform()->Find(track.path);
                object = found ? found->gameObject() : nullptr;
            }
            Object* holder = object ? binding->find(*object) : nullptr;
            if (!holder) {
                WarnOnce("missing " + where, "nothing at '" + track.path + "' has '" +
                                                 track.property + "' (clip " + state.clip->name() +
                                                 ")");
                continue;
            }
            // One default per property, captured when it is first bound.
            std::size_t index = properties_.size();
            // Two clips that key the same property of the same holder share one entry. A second
            // entry made later could capture an already animated value as its default.
            for (std::size_t i = 0; i < properties_.size(); ++i) {
                if (properties_[i].binding == binding && properties_[i].holder.Get() == holder) {
                    index = i;
                    break;
                }
            }
            if (index == properties_.size()) {
                properties_.push_back({Ref<Object>(holder), binding, binding->get(*holder)});
            }
            // Points into the clip's own track list, which is why a clip must not change once
            // bound.
            tracks.push_back({&track, index});
        }
    }
    // A rebind with a state already current leaves that state and its time alone.
    if (state_ < 0 && !controller_->states().empty()) {
        EnterState(controller_->defaultState(), 0.0);
    }
}

void Animator::WriteDefaults() {
    for (const BoundProperty& p : properties_) {
        if (Object* holder = p.holder.Get()) {
            p.binding->set(*holder, p.defaultValue);
        }
    }
}

void Animator::Rebind() {
    // Comes first so that properties bound for the first time below are captured at rest.
    WriteDefaults();
    // Drop properties whose holder is gone; the rest keep their default pose.
    std::erase_if(properties_, [](const BoundProperty& p) { return !p.holder; });
    ResetParameters();
    // Forces Bind to start again in the default state. Bind also rebuilds the track lists, whose
    // property indexes went stale when entries were erased.
    state_ = -1;
    Bind();
}

// Fills one slot per controller parameter in the same order, so an index from FindParameter fits
// both lists.
void Animator::ResetParameters() {
    parameters_.clear();
    if (!controller_) {
        return;
    }
    for (const AnimatorParameter& p : controller_->parameters()) {
        parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
}

// --- Parameters ----------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The key carries the kind of problem as a prefix, so one name can be reported once for each
    // kind, and a fault met on each step does not flood the log.
    if (warned_.insert(key).second) {
        Log::Warning("Animator on '{}': {}", gameObject() ? name() : std::string("?"), message);
    }
}

// Resolves a name to its slot, or returns -1 after a warning if the name is unknown or has another
// type. Setters then do nothing and getters return false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type,
                        const char* caller) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        WarnOnce(std::string("param ") + std::string(name),
                 std::string(caller) + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters()[index].type;
    if (actual != type) {
        WarnOnce(std::string("ptype ") + std::string(name),
                 std::string(caller) + ": parameter '" + std::string(name) + "' is a " +
                     TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return static_cast<std::size_t>(index) < parameters_.size() ? index : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
        parameters_[i].b = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && parameters_[i].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) {
        parameters_[i].i = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? parameters_[i].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
        parameters_[i].f = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? parameters_[i].f : 0.0f;
}

// The trigger stays set across steps until a taken transition that tests it clears it, or until
// ResetTrigger.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
        // Triggers share the bool slot, so If and IfNot conditions read both kinds alike.
        parameters_[i].b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
        parameters_[i].b = false;
    }
}

// Matches the name whatever its type, and does not warn, so it can be used to probe.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// --- States --------------------------------------------------------------------------------

double Animator::StateLength(int index) const {
    const AnimatorState& state = controller_->states()[index];
    // A state without a clip counts as one second long, so an exit time of 0.75 falls at 0.75 s.
    return state.clip ? state.clip->length() : 1.0;
}

// Marks the state fresh so that its first window includes its starting point; otherwise an event
// at time 0 would never fire. The pose is not written until the next Step.
void Animator::EnterState(int index, double time) {
    state_ = index;
    stateTime_ = std::max(0.0, time);
    fresh_ = true;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        WarnOnce("play", "Play: no controller");
        return;
    }
    // An unknown state leaves the current one playing; naming the current state restarts it.
    const int index = controller_->FindState(state);
    if (index < 0) {
        WarnOnce(std::string("state ") + std::string(state),
                 "Play: no state '" + std::string(state) + "'");
        return;
    }
    // Binding may enter the default state, so it has to come before the requested one is entered.
    if (!bound_) {
        Bind();
    }
    // Half of a 0.8 s clip starts at 0.4 s.
    EnterState(index, double(std::max(0.0f, normalizedTime)) * StateLength(index));
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) {
        return info;
    }
    const AnimatorState& state = controller_->states()[state_];
    const double length = StateLength(state_);
    info.name = state.name;
    info.length = static_cast<float>(length);
    // Whole loops are counted: 2.25 is a quarter into the third loop. A state of zero length
    // reports 1, as if finished.
    info.normalizedTime = length > 0.0 ? static_cast<float>(stateTime_ / length) : 1.0f;
    info.speed = state.speed * speed_;
    info.loop = state.clip && state.clip->loop();
    return info;
}

// All conditions must hold, and an empty list holds. Triggers are only read here; Take clears them
// once the transition is really chosen.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const int index = controller_->FindParameter(c.parameter);
        if (index < 0 || static_cast<std::size_t>(index) >= parameters_.size()) {
            return false;
        }
        const AnimatorParameterType type = controller_->parameters()[index].type;
        const ParameterValue& v = parameters_[index];
        // Greater and Less read the float slot for float parameters and the int slot for the other
        // types.
        const double number = type == AnimatorParameterType::Float ? double(v.f) : double(v.i);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Returns the first transition that can be taken, either among those with an exit time or among
// those without. For exit times it also sets `overflow` to the state seconds that lie past the
// exit point; without them `overflow` is left untouched.
const AnimatorTransition* Animator::FindTransition(bool exitTime, const Window& window,
                                                   double* overflow) const {
    const AnimatorState& current = controller_->states()[state_];
    const double length = StateLength(state_);
    const bool loop = current.clip && current.clip->loop();
    // Both ends are in state lengths and are not wrapped, so they keep growing over the loops.
    const double n0 = length > 0.0 ? window.from / length : 1.0;
    const double n1 = length > 0.0 ? window.to / length : 1.0;
    // Any-state transitions first, then the current state's, each in the order added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions()) {
            if (t.isAnyState() != (pass == 0) || t.hasExitTime != exitTime) {
                continue;
            }
            if (!t.isAnyState() && t.from != current.name) {
                continue;
            }
            // Without this an any-state transition on a bool that stays true would restart its
            // target on each step.
            if (t.isAnyState() && t.to == current.name && !t.canTransitionToSelf) {
                continue;
            }
            if (t.conditions.empty() && !t.hasExitTime) {
                continue;  // could never be taken (reported by Validate)
            }
            // Take uses the target as an index, so an unknown state has to be refused here.
            if (controller_->FindState(t.to) < 0 || !ConditionsHold(t)) {
                continue;
            }
            if (!exitTime) {
                return &t;
            }
            const double e = t.exitTime;
            // In a loop an exit time below 1 comes round once per cycle. For a 2 s clip, exit time
            // 0.75 and a window from 1 s to 1.6 s, n1 is 0.8, k is 0, the point is 0.75 and the
            // overflow is 0.05 * 2 = 0.1 s.
            if (loop && e < 1.0 && length > 0.0) {
                // The latest loop point e + k inside this step's window.
                const double k = std::floor(n1 - e);
                const double at = e + k;
                // Skips a point before the first cycle, one passed before this window, and one on
                // its open start, which belonged to the previous window.
                if (k < 0.0 || at < n0 || (at == n0 && !window.inclusive)) {
                    continue;
                }
                *overflow = (n1 - at) * length;
                return &t;
            }
            // Here the exit point is passed once and stays passed, so a condition that comes true
            // later still exits. The overflow is then limited to this step: for a 2 s clip, exit
            // time 0.5 and a window from 1.6 s to 1.8 s, it is 0.2 s and not 0.8 s.
            if (n1 >= e) {
                *overflow = std::max(0.0, std::min(n1 - e, n1 - n0)) * length;
                return &t;
            }
        }
    }
    return nullptr;
}

void Animator::Take(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        const int index = controller_->FindParameter(c.parameter);
        // Only the triggers this transition tests are used up; other pending triggers stay set,
        // and bools and numbers keep their values.
        if (index >= 0 && controller_->parameters()[index].type == AnimatorParameterType::Trigger) {
            parameters_[index].b = false;
        }
    }
    const int to = controller_->FindState(transition.to);
    // The offset is a fraction of the target's length: 0.25 of a 2 s state starts at 0.5 s.
    EnterState(to, double(transition.offset) * StateLength(to));
}

// Moves the state time by `deltaTime` scaled with the state's speed, adds the names of the events
// passed to `fired`, and returns the stretch covered so that exit times can be tested against it.
Animator::Window Animator::Advance(double deltaTime, std::vector<std::string>& fired) {
    const AnimatorState& state = controller_->states()[state_];
    Window w;
    w.from = stateTime_;
    // Time never runs backwards; a negative speed holds the state still.
    w.to = stateTime_ + std::max(0.0, deltaTime * state.speed);
    w.inclusive = fresh_;
    stateTime_ = w.to;
    fresh_ = false;
    // Time still passes without a clip, so exit times work there too.
    if (!state.clip) {
        return w;
    }
    const double length = state.clip->length();
    // A loop of zero length is treated as clamped, which avoids dividing by zero below.
    const bool loop = state.clip->loop() && length > 0.0;
    auto inWindow = [&w](double at) {
        // The start is open and the end closed, so an event exactly where two steps meet fires in
        // the first of them and not again.
        return (w.inclusive ? at >= w.from : at > w.from) && at <= w.to;
    };
    if (!loop) {
        for (const AnimationEvent& e : state.clip->events()) {
            if (inWindow(e.time)) {
                fired.push_back(e.name);
            }
        }
        return w;
    }
    // Goes through each cycle the window touches. With a 0.5 s loop, a window from 0.75 s to 1.75
    // s and an event at 0.125 s, cycles 1 to 3 put it at 0.625, 1.125 and 1.625 s, and the last
    // two fire.
    const double first = std::floor(w.from / length);
    // The limit applies to events only; the state time has already moved by the full step.
    const double last = std::min(std::floor(w.to / length), first + kMaxEventLoops);
    for (double cycle = first; cycle <= last; cycle += 1.0) {
        for (const AnimationEvent& e : state.clip->events()) {
            // An event at the very end of a loop is the same moment as the next loop's start.
            if (inWindow(cycle * length + e.time)) {
                fired.push_back(e.name);
            }
        }
    }
    return w;
}

void Animator::ApplyPose() {
    const AnimatorState& state = controller_->states()[state_];
    const auto it = state.clip ? clipTracks_.find(state.clip.get()) : clipTracks_.end();
    float local = 0.0f;
    if (state.clip) {
        const double length = state.clip->length();
        if (length > 0.0) {
            // A looping clip at 2.5 s of a 1 s length is sampled at 0.5 s; a clamped one stays at
            // its end.
            local = static_cast<float>(state.clip->loop() ? std::fmod(stateTime_, length)
                                                          : std::min(stateTime_, length));
        }
    }
    std::vector<bool> written;
    if (state.writeDefaults) {
        written.assign(properties_.size(), false);
    }
    if (it != clipTracks_.end()) {
        for (const BoundTrack& bt : it->second) {
            const BoundProperty& p = properties_[bt.property];
            // Holders can go away after binding, so each one is looked up again on each write.
            if (Object* holder = p.holder.Get(); holder && !holder->isDestroying()) {
                p.binding->set(*holder, bt.track->Evaluate(local));
            }
            if (state.writeDefaults) {
                written[bt.property] = true;
            }
        }
    }
    // Properties bound for other states but not keyed by this one go back to their defaults. With
    // writeDefaults off they keep the last value written.
    if (state.writeDefaults) {
        for (std::size_t i = 0; i < properties_.size(); ++i) {
            if (Object* holder = properties_[i].holder.Get(); !written[i] && holder) {
                properties_[i].binding->set(*holder, properties_[i].defaultValue);
            }
        }
    }
}

// Takes names and not references into the clip, so a handler may replace the controller or play
// another state while the list is walked.
void Animator::Fire(const std::vector<std::string>& events) {
    for (const std::string& name : events) {
        const auto it = handlers_.find(name);
        if (it == handlers_.end() || it->second.empty()) {
            WarnOnce("event " + name, "no handler for animation event '" + name + "'");
            continue;
        }
        // A copy: handlers may add or remove handlers.
        const std::vector<Action> handlers = it->second;
        // A handler added during this pass first runs the next time the event fires.
        for (const Action& handler : handlers) {
            // Handlers whose target is gone are removed when their event comes up.
            if (!handler.IsTargetAlive()) {
                RemoveEventHandler(name, handler);
                continue;
            }
            // One failing handler must not stop the others or the events after it.
            try {
                handler();
            } catch (const std::exception& e) {
                Log::Error("Exception in animation event '{}' on '{}': {}", name, this->name(),
                           e.what());
            }
        }
    }
}

void Animator::AddEventHandler(std::string name, Action handler) {
    // Empty handlers are ignored; one added twice is called twice.
    if (handler) {
        handlers_[std::move(name)].push_back(std::move(handler));
    }
}

bool Animator::RemoveEventHandler(std::string_view name, const Action& handler) {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        return false;
    }
    auto& list = it->second;
    const auto found = std::find(list.begin(), list.end(), handler);
    if (found == list.end()) {
        return false;
    }
    // Removes a single entry, so a handler added twice stays registered once.
    list.erase(found);
    return true;
}

// --- Stepping ------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    Step(deltaTime);
}

void Animator::Step(double deltaTime) {
    if (!controller_ || controller_->states().empty()) {
        return;
    }
    // Covers an animator that got its controller while inactive or has no current state.
    if (!bound_ || state_ < 0) {
        Bind();
    }
    const double dt = std::max(0.0, deltaTime * double(speed_));
    std::vector<std::string> fired;
    double overflow = 0.0;
    const Window before{stateTime_, stateTime_, fresh_};
    // Conditions are tested before time moves, so a trigger set since the last step acts now and
    // the new state gets the whole step. At most one such transition is taken per step.
    if (const AnimatorTransition* t = FindTransition(false, before, &overflow)) {
        Take(*t);
    }
    Window window = Advance(dt, fired);
    for (int chain = 0; chain < kMaxChainedTransitions; ++chain) {
        const AnimatorTransition* t = FindTransition(true, window, &overflow);
        if (!t) {
            break;
        }
        // The time past the exit point carries into the new state, in animator seconds.
        const float fromSpeed = controller_->states()[state_].speed;
        // The overflow was measured at the old state's speed. At speed 2, 0.1 s of state time is
        // 0.05 s of animator time, which Advance scales again by the new state's speed.
        const double carried = fromSpeed > 0.0f ? overflow / fromSpeed : 0.0;
        Take(*t);
        // The new window lets the next round test the exit times of the state just entered.
        window = Advance(carried, fired);
    }
    // The pose is written once, for the state the step ends in; states passed through on the way
    // add only their events.
    ApplyPose();
    // Comes last so that handlers see the new pose and can change states without disturbing this
    // step.
    Fire(fired);
}

}  // namespace Engine
