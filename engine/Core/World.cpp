/*
 * Drives the game frame and owns the lifetime of objects, components and scenes. Frame advances
 * the clocks and then runs callbacks, routines, system hooks, deferred destruction and scene swaps
 * in a fixed order. These steps share one component list, whose slots are nulled on destruction
 * and closed up at the end of the frame. Destroy marks and queues, and FlushDestroys does the
 * freeing. Objects made under a BuildScope stay asleep until the outermost scope closes, which is
 * how Instantiate and scene activation let builders set fields first.
 */
#include "engine/Core/World.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/TypeName.h"

namespace Engine {
namespace {

// Worlds nest: a constructor saves this pointer in previous_ and makes the new world current, and
// the destructor hands it back.
World* currentWorld = nullptr;

// The map is built on first use, so scenes can be registered during static initialization in
// whatever order it runs. The transparent comparator allows lookups by string_view without
// building a string.
std::map<std::string, World::SceneBuilder, std::less<>>& SceneRegistry() {
    static std::map<std::string, World::SceneBuilder, std::less<>> registry;
    return registry;
}

// Runs one component callback; an exception is logged with the callback's name and swallowed.
template <class Fn>
void Guarded(Component* component, const char* callback, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Exception in {}.{}: {}", DemangledName(typeid(*component)), callback, e.what());
    }
}

// Parents come before their children in `out`. Destruction relies on this order: it walks forward
// for callbacks and backward for freeing.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

}  // namespace

// A queued load. `framesLeft` counts down once per ProcessSceneLoads call while the entry is at
// the front; `operation` is shared with the caller, who may keep it after the load is gone.
struct World::SceneLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    int framesLeft = 0;
};

World::World() : routines_(time_) {
    previous_ = currentWorld;
    currentWorld = this;
    auto makeScene = [this](std::string name) {
        auto scene = std::make_unique<Scene>();
        scene->name_ = std::move(name);
        scene->handle_ = nextSceneHandle_++;
        scene->loaded_ = true;
        Scene* raw = scene.get();
        scenes_.push_back(std::move(scene));
        return raw;
    };
    // Both scenes must exist before the first object is created, because CreateGameObject puts
    // parentless objects into activeScene_.
    activeScene_ = makeScene("Untitled");
    persistentScene_ = makeScene("DontDestroyOnLoad");
}

World::~World() {
    // Tear down every object with its callbacks while this world is still current.
    World* saved = currentWorld;
    currentWorld = this;
    for (Scene* scene : {activeScene_, persistentScene_}) {
        UnloadScene(*scene);
    }
    // Callbacks run by the unloads above may have created new objects. Parentless ones are enough
    // here, since DestroyGameObjectsNow gathers the subtrees itself.
    std::vector<GameObject*> rest;
    for (const auto& object : objects_) {
        if (!object->transform()->parent()) {
            rest.push_back(object.get());
        }
    }
    DestroyGameObjectsNow(rest);
    systems_.clear();
    // If this world was the current one, the world before it becomes current again; if another
    // world was current, that one stays.
    currentWorld = saved == this ? previous_ : saved;
}

World& World::Current() {
    if (!currentWorld) {
        throw std::logic_error("no engine world exists (create an Engine::World first)");
    }
    return *currentWorld;
}

bool World::HasCurrent() {
    return currentWorld != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Frame

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
    // Systems added during a hook join from the next hook on.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        fn(*systems_[i]);
    }
}

void World::Frame(double unscaledDelta) {
    // A negative delta counts as zero, so the unscaled clocks do not run backward.
    unscaledDelta = std::max(0.0, unscaledDelta);
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    // Scaled and real time part here: with a delta of 0.02 and a timeScale of 0.5, `time` grows by
    // 0.01 while `unscaledTime` grows by 0.02.
    t.deltaTime = unscaledDelta * t.timeScale;
    t.unscaledTime += unscaledDelta;
    t.realtimeSinceStartup += unscaledDelta;
    t.time += t.deltaTime;

    ForEachSystem([](WorldSystem& s) { s.BeginFrame(); });
    RunFixedSteps();
    RunStartAndUpdate();
    routines_.Tick(false);
    ForEachSystem([](WorldSystem& s) { s.AfterUpdate(); });
    RunLateUpdate();
    RunMainThreadQueue();
    ForEachSystem([](WorldSystem& s) { s.Render(); });
    routines_.Tick(true);
    FlushDestroys();
    ProcessSceneLoads();
    ForEachSystem([](WorldSystem& s) { s.EndFrame(); });
    // Compaction waits until the frame's walks are over, because it shifts slots that those walks
    // address by index.
    CompactComponents();
}

void World::RunFixedSteps() {
    const FixedSteps steps = AdvanceFixedSteps(fixedAccumulator_, time_.deltaTime,
                                               time_.fixedDeltaTime, time_.maximumDeltaTime);
    // Time that did not fill a whole step is carried into the next frame.
    fixedAccumulator_ = steps.remainder;
    for (int step = 0; step < steps.steps; ++step) {
        // The flag covers both the FixedUpdate calls and the systems' FixedStep hooks, and is
        // cleared after each step.
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        // Components registered during the walk land past `count` and are left out. Indexing stays
        // valid when such an addition reallocates the vector, and destroyed components show up as
        // nullptr. The other component walks follow the same pattern.
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            // `started_` is set in RunStartAndUpdate, which runs after the fixed steps, so a new
            // component gets its first FixedUpdate in a later frame than its Start.
            if (c && c->started_ && c->enabledState_ && !c->isDestroying()) {
                Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); });
            }
        }
        const double dt = time_.fixedDeltaTime;
        ForEachSystem([dt](WorldSystem& s) { s.FixedStep(dt); });
        time_.inFixedStep = false;
    }
}

void World::RunStartAndUpdate() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->enabledState_ && !c->isDestroying()) {
            // Set before the call, so a Start that throws is logged once and not tried again; the
            // component still gets its Update.
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
        }
    }
    // A separate loop, so the Start calls of this frame are done before the first Update. It
    // reuses the same `count`, so a component registered by a Start or an Update waits for the
    // next frame.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledState_ && !c->isDestroying()) {
            Guarded(c, "Update", [c] { c->Update(); });
        }
    }
}

void World::RunLateUpdate() {
    // The count is taken afresh, but components created during Update have not started yet and are
    // skipped by the `started_` test.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledState_ && !c->isDestroying()) {
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
        }
    }
}

void World::Post(std::function<void()> action) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(action));
}

void World::RunMainThreadQueue() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(queueMutex_);
        // The queue is swapped out under the lock and run without it. An action can therefore call
        // Post without deadlocking on the mutex, and what it posts runs in the next frame.
        actions.swap(queue_);
    }
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("Exception in a main-thread action: {}", e.what());
        }
    }
}

void World::SetFocus(bool hasFocus) {
    hasFocus_ = hasFocus;
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Unlike the frame walks, this does not ask for `started_`, so an enabled component hears
        // of focus changes even before its Start.
        if (c && c->enabledState_ && !c->isDestroying()) {
            Guarded(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
        }
    }
}

void World::AddSystemErased(std::unique_ptr<WorldSystem> system) {
    const int order = system->order();
    // upper_bound places a system after those of equal order, so ties run in the order they were
    // added: a new 0 joining 0, 0, 10 goes to index 2.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const auto& s) { return o < s->order(); });
    systems_.insert(at, std::move(system));
}

// ---------------------------------------------------------------------------------------------
// Objects

std::vector<GameObject*>& World::RootsOf(Scene* scene) {
    return scene->roots_;
}

GameObject* World::CreateGameObject(std::string name, std::unique_ptr<Transform> transform,
                                    Transform* parent) {
    if (!transform) {
        transform = std::make_unique<Transform>();
    }
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), std::move(transform)));
    GameObject* raw = object.get();
    raw->layer_ = raw->transform_->defaultLayer();
    objects_.push_back(std::move(object));
    // A child takes its parent's scene and is not listed in that scene's `roots_`, which holds
    // parentless objects. The link is written directly, so the fresh transform keeps its local
    // pose as it is.
    if (parent) {
        raw->scene_ = parent->gameObject()->scene_;
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->transform_->MarkDirty();
    } else {
        raw->scene_ = activeScene_;
        activeScene_->roots_.push_back(raw);
    }
    ++hierarchyVersion_;
    // Inside a build scope the object is hidden from Findable and queued for CloseBuildScope,
    // which wakes it.
    if (buildDepth_ > 0) {
        raw->building_ = true;
        pendingBuilt_.push_back(raw);
    }
    return raw;
}

void World::RegisterComponent(Component* component) {
    ++findableVersion_;
    // The component remembers its slot so that destruction can clear it without a search.
    // CompactComponents must rewrite this index whenever slots move.
    component->updateIndex_ = components_.size();
    components_.push_back(component);
}

bool World::Findable(const Component* component, bool includeInactive) const {
    if (!component || component->isDestroying()) {
        return false;
    }
    const GameObject* object = component->gameObject();
    // A half-built object is not found even with `includeInactive`, since its fields may not be
    // wired yet.
    if (object->isDestroying() || object->building_) {
        return false;
    }
    return includeInactive || object->activeInHierarchy();
}

std::vector<GameObject*> World::AllGameObjects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (!object->isDestroying()) {
            all.push_back(object.get());
        }
    }
    return all;
}

void World::RefreshSubtree(GameObject* object) {
    std::vector<GameObject*> subtree;
    // The subtree is copied before any callback runs, so re-parenting from a callback does not
    // disturb the walk.
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        // Index loop: a callback may add components to this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c != o->transform_) {
                c->RefreshState();
            }
        }
    }
}

void World::OnParentChanged(GameObject* object, GameObject* newParent) {
    Scene* oldScene = object->scene_;
    // This does nothing if the object was not a root. An object losing its parent is appended to
    // the roots of the scene it was already in.
    std::erase(oldScene->roots_, object);
    Scene* scene = newParent ? newParent->scene_ : oldScene;
    if (!newParent) {
        scene->roots_.push_back(object);
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->scene_ = scene;
    }
    ++hierarchyVersion_;
    // Objects still being built are refreshed when their scope closes; doing it here would wake
    // them too early.
    if (!object->building_) {
        RefreshSubtree(object);
    }
}

void World::OnSiblingOrderChanged(Transform*) {
    ++hierarchyVersion_;
}

int World::RootSiblingIndex(const GameObject* object) const {
    const auto& roots = object->scene_->roots_;
    const auto it = std::find(roots.begin(), roots.end(), object);
    // An object that is not among the roots yields the number of roots.
    return static_cast<int>(it - roots.begin());
}

void World::SetRootSiblingIndex(GameObject* object, int index) {
    auto& roots = object->scene_->roots_;
    std::erase(roots, object);
    // The index counts positions after the removal: with roots A, B, C, moving A to 1 gives B, A,
    // C, and moving it to 99 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, object);
    ++hierarchyVersion_;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    GameObject* root = object->transform()->root()->gameObject();
    if (root != object) {
        Log::Warning("DontDestroyOnLoad only works for root objects; applying it to '{}'",
                     root->name());
    }
    if (root->scene_ == persistentScene_) {
        return;
    }
    // Scene unloading starts from a scene's `roots_`, so leaving that list is what keeps the
    // object alive across loads. The whole subtree changes scene as well, because children created
    // later copy `scene_` from their parent.
    std::erase(root->scene_->roots_, root);
    persistentScene_->roots_.push_back(root);
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        o->scene_ = persistentScene_;
    }
}

void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}

// ---------------------------------------------------------------------------------------------
// Build scopes

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Scopes nest through the counter, and objects wake when it returns to zero.
    if (--world_.buildDepth_ == 0) {
        world_.CloseBuildScope();
    }
}

void World::CloseBuildScope() {
    ++findableVersion_;
    // Wake everything built, in creation order; objects built while waking join the same pass.
    for (std::size_t i = 0; i < pendingBuilt_.size(); ++i) {
        // The flags of the whole batch are cleared before the first RefreshState, so an object
        // that wakes early can already find the others.
        pendingBuilt_[i]->building_ = false;
    }
    std::vector<GameObject*> built;
    // The list is emptied before callbacks run, so a scope opened by one of them collects and
    // wakes its own objects without touching this loop.
    built.swap(pendingBuilt_);
    for (GameObject* object : built) {
        if (object->isDestroying()) {
            continue;
        }
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component* c = object->components_[i].get();
            if (c != object->transform_) {
                c->RefreshState();
            }
        }
    }
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    World& world = World::Current();
    World::BuildScope scope(world);
    // Without a `makeTransform` the null pointer makes CreateGameObject supply a plain Transform.
    GameObject* root = world.CreateGameObject(
        prefab.name, prefab.makeTransform ? prefab.makeTransform() : nullptr, parent);
    if (prefab.build) {
        prefab.build(*root);
    }
    return root;
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World& world = World::Current();
    // This outer scope keeps the inner Instantiate from waking the objects when its own scope
    // ends, so their first callbacks already see the requested pose.
    World::BuildScope scope(world);
    GameObject* root = Instantiate(prefab, parent);
    root->transform()->SetPositionAndRotation(position, rotation);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* object, float delay) {
    if (!object || object->isDestroying()) {
        return;
    }
    if (delay > 0.0f) {
        // A delayed object is not marked and keeps running until it is due. The entry holds the
        // slot instead of the object, so FlushDestroys can tell if it was freed earlier. At time
        // 10, a delay of 2.5 makes it due at 12.5.
        pendingDestroys_.push_back({object->slot(), time_.time + delay});
        return;
    }
    pendingDestroys_.push_back({object->slot(), -1.0});
    // Mark now so walks skip it for the rest of the frame.
    object->destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> subtree;
        CollectSubtree(go, subtree);
        for (GameObject* o : subtree) {
            o->destroying_ = true;
            for (const auto& c : o->components_) {
                c->destroying_ = true;
            }
        }
    }
}

void World::FlushDestroys() {
    // Destroying may destroy more (OnDestroy handlers); loop until quiet.
    for (int round = 0; round < 64; ++round) {
        std::vector<std::shared_ptr<ObjectSlot>> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& pending : pendingDestroys_) {
            if (!pending.slot->object) {
                continue;  // already freed with a parent
            }
            // A negative time marks an entry from an undelayed Destroy, due at the next flush. The
            // small margin absorbs rounding in the accumulated game time.
            if (pending.time < 0.0 || pending.time <= time_.time + 1e-9) {
                due.push_back(std::move(pending.slot));
            } else {
                later.push_back(std::move(pending));
            }
        }
        // The list is replaced before anything is freed, so Destroy calls made by callbacks are
        // added to it and picked up in the next round.
        pendingDestroys_ = std::move(later);
        if (due.empty()) {
            return;
        }
        // An object may be listed twice or sit inside a destroyed parent: check the slot.
        for (const auto& slot : due) {
            if (slot->object) {
                DestroyNow(slot->object);
            }
        }
    }
    Log::Error("Destruction did not settle after 64 rounds; {} objects left pending",
               pendingDestroys_.size());
}

void World::DestroyImmediate(Object* object) {
    if (object) {
        DestroyNow(object);
    }
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component) {
        return;
    }
    GameObject* owner = component->gameObject();
    if (component == owner->transform()) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject ('{}')",
                   owner->name());
        // Destroy has already set this mark; clearing it keeps the surviving Transform in use.
        component->destroying_ = false;
        return;
    }
    component->destroying_ = true;
    component->RefreshState();  // OnDisable, stops routines
    // A component that was never awoken gets no OnDestroy.
    if (component->awoken_) {
        Guarded(component, "OnDestroy", [component] { component->OnDestroy(); });
    }
    // This comes after OnDestroy, so routines started by that callback are stopped too.
    routines_.StopAll(component);
    if (component->updateIndex_ < components_.size() &&
        components_[component->updateIndex_] == component) {
        // The slot is nulled instead of erased, so a walk in progress and the `updateIndex_` of
        // later components stay valid.
        components_[component->updateIndex_] = nullptr;
        componentsHaveHoles_ = true;
    }
    auto& list = owner->components_;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [component](const auto& c) { return c.get() == component; });
    if (it != list.end()) {
        // Erasing the entry frees the component, so it must not be touched after this.
        list.erase(it);
    }
}

void World::DestroyGameObjectNow(GameObject* object) {
    DestroyGameObjectsNow({object});
}

// Destroys whole subtrees in phases: mark, disable, OnDestroy, detach, unregister, free. No root
// may be listed twice or lie beneath another, since `subtree` would then hold an object more than
// once.
void World::DestroyGameObjectsNow(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> subtree;
    for (GameObject* root : roots) {
        CollectSubtree(root, subtree);
    }
    // Everything is marked before the first callback, so a callback that calls Destroy on one of
    // these objects has no effect.
    for (GameObject* o : subtree) {
        o->destroying_ = true;
    }
    // OnDisable for every object, parents first, then OnDestroy in the same order.
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c != o->transform_) {
                c->destroying_ = true;
                c->RefreshState();
            }
        }
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c != o->transform_ && c->awoken_) {
                Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    // Detach each root from its parent or scene.
    for (GameObject* root : roots) {
        if (root->transform_->parent_) {
            std::erase(root->transform_->parent_->children_, root->transform_);
            root->transform_->parent_ = nullptr;
        } else if (root->scene_) {
            std::erase(root->scene_->roots_, root);
        }
    }
    std::unordered_set<const GameObject*> doomed(subtree.begin(), subtree.end());
    for (GameObject* o : subtree) {
        for (const auto& c : o->components_) {
            routines_.StopAll(c.get());
            if (c.get() != o->transform_ && c->updateIndex_ < components_.size() &&
                components_[c->updateIndex_] == c.get()) {
                components_[c->updateIndex_] = nullptr;
                componentsHaveHoles_ = true;
            }
        }
    }
    // An object may die while its build scope is still open; CloseBuildScope would otherwise use a
    // freed pointer.
    std::erase_if(pendingBuilt_, [&](GameObject* o) { return doomed.contains(o); });
    // Take ownership out of the list first, then free children before parents.
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> freed;
    freed.reserve(subtree.size());
    std::erase_if(objects_, [&](std::unique_ptr<GameObject>& p) {
        if (doomed.contains(p.get())) {
            const GameObject* key = p.get();
            freed.emplace(key, std::move(p));
            return true;
        }
        return false;
    });
    // Reversing the parent-first order frees a grandchild, then the child, then the root. By then
    // a parent's `children_` points at freed transforms, so it is cleared before the parent goes.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        if (auto owned = freed.find(*it); owned != freed.end()) {
            owned->second->transform_->children_.clear();
            owned->second.reset();
        }
    }
    ++hierarchyVersion_;
}

void World::CompactComponents() {
    if (!componentsHaveHoles_) {
        return;
    }
    // Order is kept: [a, null, c] becomes [a, c], and c's index changes from 2 to 1.
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->updateIndex_ = i;
    }
    componentsHaveHoles_ = false;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its earlier builder.
    SceneRegistry()[std::move(name)] = std::move(builder);
}

bool World::IsSceneRegistered(std::string_view name) {
    return SceneRegistry().contains(name);
}

std::vector<std::string> World::SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : SceneRegistry()) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    if (!IsSceneRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        return nullptr;
    }
    auto load = std::make_unique<SceneLoad>();
    load->name = std::string(name);
    load->operation = std::make_shared<AsyncOperation>();
    load->framesLeft = sceneLoadFrames_;
    // The pointer is copied because `load` is moved into the queue before the return.
    auto operation = load->operation;
    sceneLoads_.push_back(std::move(load));
    return operation;
}

void World::LoadScene(std::string_view name) {
    if (!IsSceneRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        return;
    }
    ActivateScene(std::string(name));
}

void World::ProcessSceneLoads() {
    // One load at a time, in request order.
    while (!sceneLoads_.empty()) {
        SceneLoad& load = *sceneLoads_.front();
        if (load.framesLeft > 0) {
            --load.framesLeft;
            // With two load frames, the first call leaves one and reports 0.45; the second leaves
            // none and reports 0.9, and the scene can activate in that same call.
            const float loaded = 1.0f - static_cast<float>(load.framesLeft) /
                                            static_cast<float>(std::max(1, sceneLoadFrames_));
            load.operation->progress_ = std::min(0.9f, 0.9f * loaded);
        }
        // Just the front entry is considered, so a load whose activation is held back also holds
        // up those behind it.
        if (load.framesLeft > 0 || !load.operation->allowSceneActivation_) {
            return;
        }
        // The entry leaves the queue before activation, because the builder or a handler may
        // request further loads.
        std::unique_ptr<SceneLoad> done = std::move(sceneLoads_.front());
        sceneLoads_.erase(sceneLoads_.begin());
        ActivateScene(done->name);
        done->operation->progress_ = 1.0f;
        done->operation->done_ = true;
        done->operation->completed.Invoke(*done->operation);
    }
}

void World::UnloadScene(Scene& scene) {
    // The roots are copied because destruction edits `roots_`, and reversed so that the last root
    // is torn down first.
    const std::vector<GameObject*> roots(scene.roots_.rbegin(), scene.roots_.rend());
    DestroyGameObjectsNow(roots);
}

void World::ActivateScene(const std::string& name) {
    const auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end()) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        return;
    }
    SceneBuilder builder = it->second;  // copy: a builder may register scenes
    Scene* old = activeScene_;
    sceneUnloading.Invoke(*old);
    UnloadScene(*old);
    // Entries for objects that went with the scene are dropped, while delayed ones for persistent
    // objects stay queued.
    std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.slot->object; });
    old->loaded_ = false;
    // This frees the old Scene, so references obtained from activeScene() end here.
    std::erase_if(scenes_, [old](const auto& s) { return s.get() == old; });

    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = nextSceneHandle_++;
    scene->loaded_ = true;
    // The new scene must be active before the builder runs, since parentless objects are put into
    // it.
    activeScene_ = scene.get();
    scenes_.push_back(std::move(scene));
    {
        BuildScope scope(*this);
        try {
            builder();
        } catch (const std::exception& e) {
            Log::Error("Building scene '{}' failed: {}", name, e.what());
        }
    }
    sceneLoaded.Invoke(*activeScene_);
}

}  // namespace Engine
