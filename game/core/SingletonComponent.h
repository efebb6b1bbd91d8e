#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/TypeName.h"
#include "engine/Core/World.h"

namespace Halvek {

namespace Detail {
// The type's own name without its namespaces, as the "<Name>is Null" message writes it.
std::string ShortTypeName(const std::string& qualified);
}  // namespace Detail

// Base of a scene component that exists once (`Base` is the component class it extends, for
// screens the UI base). The first one created keeps the role; a later duplicate destroys its
// whole object in Awake. With `FindInactive` the search of Instance also finds inactive objects
// (hidden screens are inactive). Main thread only.
template <class T, class Base = Engine::Component, bool FindInactive = false>
class SingletonComponent : public Base {
public:
    // The live instance: the stored one, or else the first live T of the loaded scenes (then
    // stored). Logs "<TypeName>is Null" and returns nullptr when there is none, which callers
    // only meet during scene changes.
    static T* Instance() {
        if (T* stored = Live()) {
            return stored;
        }
        T* found =
            Engine::World::HasCurrent() ? Engine::FindObjectOfType<T>(FindInactive) : nullptr;
        if (!found) {
            Engine::Log::Error("{}is Null", Detail::ShortTypeName(Engine::TypeName<T>()));
            return nullptr;
        }
        singleton = Engine::Ref<T>(found);
        return found;
    }

    // The stored instance while it is alive, else nullptr: no search, no log. For the optional
    // services and screens a caller goes on without.
    static T* TryInstance() { return Live(); }

    // True when the stored instance is alive (no search, no log).
    static bool IsInstanceValid() { return Live() != nullptr; }

protected:
    // The creation hook; a subclass that overrides it calls this first. When another live
    // instance is stored, this component's object is destroyed (the subclass's hook still runs).
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* stored = Live(); stored && stored != self) {
            Engine::Destroy(this->gameObject());
            return;
        }
        singleton = Engine::Ref<T>(self);
    }

private:
    static T* Live() {
        T* stored = singleton.Get();
        return Engine::IsAlive(stored) && Engine::IsAlive(stored->gameObject()) ? stored : nullptr;
    }

    inline static Engine::Ref<T> singleton;
};

// The plain-object counterpart: one T made at static initialisation.
template <class T>
class Singleton {
public:
    static T& Instance() { return singleton; }

private:
    inline static T singleton{};
};

}  // namespace Halvek
