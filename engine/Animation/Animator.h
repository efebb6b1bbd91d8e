#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Animation/AnimationValue.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"

namespace Engine {

struct AnimationTrack;
struct PropertyBinding;

enum class AnimatorUpdateMode {
    Normal,        // game time (Time::timeScale applies)
    UnscaledTime,  // real time
};

// Where the current state is.
struct AnimatorStateInfo {
    std::string name;
    // Seconds of the state over its length; the whole part counts the loops done.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the state's clip (1 for an empty state)
    float speed = 1.0f;   // the state's speed times the animator's
    bool loop = false;

    bool IsName(std::string_view n) const { return name == n; }
};

// Plays an AnimatorController on its object: keeps the parameters, the current state and its
// time, takes transitions, writes the current clip's pose to the object and its children and
// calls the handlers of the clip events it passes.
//
// Stepped by the AnimatorSystem once per frame (AfterUpdate, after tweens) while active and
// enabled, by game time or real time times `speed`. Each step: transitions without exit time
// whose conditions hold → the state's time advances → exit-time transitions → the pose is
// written → the events passed are called, in time order. An event fires exactly once on the step
// its time is reached (events at a state's start on the step it is entered), again on every loop
// of a looping clip.
//
// Events reach components through handlers registered by name, usually in Awake:
//   animator->AddEventHandler("EventOnSmash", Action::Bind(this, &Hammer::EventOnSmash));
// An event with no handler logs a warning once.
//
// The default pose is the animated properties' values when the animator first binds (Awake, or
// when a controller is set later). Disabling keeps the state and parameters. Main thread only.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed() const { return speed_; }
    // 0 pauses; negative speeds count as 0.
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // --- Parameters (an unknown name or a wrong type logs a warning once and is ignored) ---
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Switches to `state` now, at `normalizedTime` of it; the pose follows at the next step.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentStateInfo() const;

    // Puts the default pose back, binds the tracks again (to objects added or renamed since),
    // resets the parameters and goes back to the default state at time 0.
    void Rebind();
    // Steps by `deltaTime` seconds now (times `speed`), even while disabled; Update(0) writes
    // the pose of the current time.
    void Update(float deltaTime);

    void AddEventHandler(std::string name, Action handler);
    bool RemoveEventHandler(std::string_view name, const Action& handler);

    // One step by `deltaTime` seconds of the update clock (the AnimatorSystem calls this).
    void Step(double deltaTime);

protected:
    using Component::Update;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct BoundProperty {
        Ref<Object> holder;
        const PropertyBinding* binding = nullptr;
        AnimationValue defaultValue;
    };
    struct BoundTrack {
        const AnimationTrack* track = nullptr;
        std::size_t property = 0;
    };
    struct Window {
        double from = 0.0;
        double to = 0.0;
        bool inclusive = false;  // the state was just entered: events at `from` count
    };

    void Bind();
    void ResetParameters();
    void WriteDefaults();
    void EnterState(int index, double time);
    void Take(const AnimatorTransition& transition);
    double StateLength(int index) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    const AnimatorTransition* FindTransition(bool exitTime, const Window& window,
                                             double* overflow) const;
    Window Advance(double deltaTime, std::vector<std::string>& fired);
    void ApplyPose();
    void Fire(const std::vector<std::string>& events);
    int Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    std::vector<ParameterValue> parameters_;
    int state_ = -1;
    double stateTime_ = 0.0;  // seconds of state time, not wrapped
    bool fresh_ = true;       // entered and not stepped yet
    bool bound_ = false;
    std::vector<BoundProperty> properties_;
    std::unordered_map<const AnimationClip*, std::vector<BoundTrack>> clipTracks_;
    std::map<std::string, std::vector<Action>, std::less<>> handlers_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace Engine
