#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class World;

// A behaviour attached to a GameObject. The world calls, in this order and only on the main thread:
//   Awake            once, when the object is first active in the hierarchy (even if disabled);
//   OnEnable         whenever the component becomes active and enabled (after Awake);
//   Start            once, before the first Update, on the frame after it was first enabled;
//   FixedUpdate      every fixed step (physics rate), once started;
//   Update           every frame, once started, while active and enabled;
//   LateUpdate       every frame after routines and tweens, once started;
//   OnDisable        whenever it stops being active and enabled (deactivation, disable, destroy);
//   OnDestroy        once, at the end of the frame it was destroyed in (if Awake ran);
//   OnApplicationFocus  when the application gains or loses focus, while active and enabled.
// Components are called in creation order. An exception escaping a callback is logged as an error
// and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // The own enabled flag; OnEnable/OnDisable follow it while the object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled, with OnEnable called.
    bool isActiveAndEnabled() const { return enabledState_; }

    // Shortcuts to the owning object.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed sequences. A routine runs at once up to its first wait, then is resumed by the world.
    // It stops when this component's object is deactivated or destroyed, or when stopped here.
    // Starting on an inactive object logs an error and returns 0.
    RoutineId StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(RoutineId id);
    // Stops every routine started under `name` on this component.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class World;
    friend class GameObject;

    // Brings Awake/OnEnable/OnDisable in line with the object's and own state.
    void RefreshState();

    GameObject* gameObject_ = nullptr;
    std::size_t updateIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
};

}  // namespace Engine

// Template members are defined in GameObject.h, which needs Component complete.
#include "engine/Core/GameObject.h"
