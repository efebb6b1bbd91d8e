#pragma once

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/TypeName.h"
#include "engine/Core/World.h"
#include "game/Canvas/BaseUI.h"
#include "game/core/SingletonComponent.h"

namespace Halvek::UIManager {

// A screen of which one instance is addressed statically. The first one created keeps the role;
// a later one destroys its object when it wakes. Main thread only.
template <class T>
class SingletonUI : public BaseUI {
public:
    // The registered screen, or else the first T of the loaded scenes (inactive ones included,
    // since hidden screens are inactive), then registered. Logs "<TypeName>is Null" and returns
    // nullptr when there is none.
    static T* Instance() {
        if (T* stored = Live()) {
            return stored;
        }
        T* found = Engine::World::HasCurrent() ? Engine::FindObjectOfType<T>(true) : nullptr;
        if (!found) {
            Engine::Log::Error("{}is Null", Detail::ShortTypeName(Engine::TypeName<T>()));
            return nullptr;
        }
        singleton = Engine::Ref<T>(found);
        return found;
    }
    static bool IsInstanceValid() { return Live() != nullptr; }

protected:
    // A subclass that overrides it calls this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* stored = Live(); stored && stored != self) {
            Engine::Destroy(gameObject());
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

}  // namespace Halvek::UIManager
