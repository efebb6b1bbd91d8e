#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Core/Delegate.h"
#include "engine/Core/RoutineScheduler.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"

namespace Engine {

class Component;
class GameObject;
class Object;
class Transform;
class AsyncOperation;

// A subsystem plugged into the frame (physics, tweens, input, rendering...). The world calls the
// hooks of all systems in ascending `order()`; each hook runs at a fixed place of the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within each hook.
    virtual int order() const { return 0; }
    // Start of the frame, before fixed steps (input and platform events).
    virtual void BeginFrame() {}
    // After each fixed step's FixedUpdate calls (physics simulation).
    virtual void FixedStep(double /*fixedDeltaTime*/) {}
    // After Update and routines (tweens, animators, particles).
    virtual void AfterUpdate() {}
    // After LateUpdate (rendering, pointer-event routing for the next frame).
    virtual void Render() {}
    // At the very end of the frame, after destructions and scene activation.
    virtual void EndFrame() {}
};

// The runtime that owns every object, scene, routine and system and steps them one frame at a
// time through Frame(dt). One world is current per process (the app's, or a test's).
//
// The frame, in order: BeginFrame hooks (the input system first) → fixed steps (FixedUpdate,
// then the FixedStep hooks) as many as the scaled time asks → Start of newly enabled components →
// Update → routines → AfterUpdate hooks → LateUpdate → main-thread queue → Render hooks →
// end-of-frame routines → deferred destruction → scene activation → EndFrame hooks.
//
// Objects created, enabled or destroyed from inside callbacks: a component added during a walk of
// Update (or any per-frame walk) is first called in the next frame; Destroy marks the object (it is
// skipped by the walks from then on) and frees it at the end of the frame, when OnDisable then
// OnDestroy run for each of its components, parents before children.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; throws std::logic_error when none exists.
    static World& Current();
    static bool HasCurrent();

    // Runs one frame with `unscaledDelta` seconds of real time.
    void Frame(double unscaledDelta);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }

    // --- Objects ---
    GameObject* CreateGameObject(std::string name, std::unique_ptr<Transform> transform,
                                 Transform* parent);
    // Frees `object` (a GameObject with its subtree, or one Component) at the end of the frame,
    // or `delay` seconds of game time later.
    void Destroy(Object* object, float delay = 0.0f);
    // Frees at once (scene unloads, tests); not from inside the object's own callbacks.
    void DestroyImmediate(Object* object);
    // Moves a root object (or the root of `object`) to the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    // The first component of type T on an active object of the loaded scenes (persistent ones
    // included), in creation order; nullptr when none.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : components_) {
            if (auto* typed = dynamic_cast<T*>(component);
                typed && Findable(component, includeInactive)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : components_) {
            if (auto* typed = dynamic_cast<T*>(component);
                typed && Findable(component, includeInactive)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // Every live game object of the loaded scenes, in creation order.
    std::vector<GameObject*> AllGameObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

    // Objects created inside a build scope wake (Awake/OnEnable) when the outermost scope closes,
    // so builders can wire fields first. Prefab instantiation and scene builders open one.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // --- Scenes ---
    using SceneBuilder = std::function<void()>;
    // Scenes are builder functions registered by name (process-wide).
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool IsSceneRegistered(std::string_view name);
    // The registered scene names, sorted.
    static std::vector<std::string> SceneNames();
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // Replaces the active scene at the end of this frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Replaces the active scene now (not from inside a callback of that scene's objects).
    void LoadScene(std::string_view name);
    // Called after a scene was built and made active.
    Event<Scene&> sceneLoaded;
    // Called before a scene's objects are destroyed by a load.
    Event<Scene&> sceneUnloading;
    // Frames a background load takes before it is ready to activate.
    void SetSceneLoadFrames(int frames) { sceneLoadFrames_ = frames < 1 ? 1 : frames; }

    // --- Systems ---
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        AddSystemErased(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& system : systems_) {
            if (auto* typed = dynamic_cast<T*>(system.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    // --- Main-thread queue ---
    // Enqueues from any thread; actions run in order on the main thread in the next frame step.
    void Post(std::function<void()> action);

    // --- Application ---
    void SetFocus(bool hasFocus);
    bool hasFocus() const { return hasFocus_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Hierarchy order changes (UI draw order follows it).
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Grows whenever components may have become findable (registered, or their objects' build
    // finished): a cached lookup is complete while it stays the same.
    std::uint64_t findableVersion() const { return findableVersion_; }

    // Internal hooks used by GameObject, Component and Transform.
    void OnParentChanged(GameObject* object, GameObject* newParent);
    void OnSiblingOrderChanged(Transform* parent);
    int RootSiblingIndex(const GameObject* object) const;
    void SetRootSiblingIndex(GameObject* object, int index);
    void RegisterComponent(Component* component);
    void RefreshSubtree(GameObject* object);
    bool building() const { return buildDepth_ > 0; }

private:
    struct PendingDestroy {
        std::shared_ptr<ObjectSlot> slot;
        double time;  // game time it is due at; negative for the end of this frame
    };
    struct SceneLoad;

    bool Findable(const Component* component, bool includeInactive) const;
    void AddSystemErased(std::unique_ptr<WorldSystem> system);
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    void RunFixedSteps();
    void RunStartAndUpdate();
    void RunLateUpdate();
    void RunMainThreadQueue();
    void FlushDestroys();
    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject* object);
    void DestroyGameObjectsNow(const std::vector<GameObject*>& roots);
    void ProcessSceneLoads();
    void ActivateScene(const std::string& name);
    void UnloadScene(Scene& scene);
    void CloseBuildScope();
    std::vector<GameObject*>& RootsOf(Scene* scene);
    void CompactComponents();

    TimeState time_;
    double fixedAccumulator_ = 0.0;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every live component in creation order; destroyed ones leave nullptr until compaction.
    std::vector<Component*> components_;
    bool componentsHaveHoles_ = false;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::uint32_t nextSceneHandle_ = 1;
    std::vector<std::unique_ptr<SceneLoad>> sceneLoads_;
    int sceneLoadFrames_ = 2;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<GameObject*> pendingBuilt_;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    bool hasFocus_ = true;
    bool quitRequested_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t findableVersion_ = 0;
    World* previous_ = nullptr;
};

// A background scene load. Progress rises to 0.9 while loading and stays there while
// allowSceneActivation is false; activation happens at the end of a frame, then isDone is true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // Called once the scene is active.
    Event<AsyncOperation&> completed;

private:
    friend class World;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowSceneActivation_ = true;
};

// Static view of the current world's scenes (the usual engine scene manager API).
class SceneManager {
public:
    static void Register(std::string name, World::SceneBuilder builder) {
        World::RegisterScene(std::move(name), std::move(builder));
    }
    static std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name) {
        return World::Current().LoadSceneAsync(name);
    }
    static void LoadScene(std::string_view name) { World::Current().LoadScene(name); }
    static Scene& GetActiveScene() { return World::Current().activeScene(); }
};

// Frees an object at the end of the frame (or after `delay` seconds of game time).
inline void Destroy(Object* object, float delay = 0.0f) {
    World::Current().Destroy(object, delay);
}
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Engine
