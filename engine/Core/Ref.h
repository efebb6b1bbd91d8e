#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Core/MissingObjectError.h"
#include "engine/Core/Object.h"
#include "engine/Core/TypeName.h"

namespace Engine {

// A weak handle to a world object. Tests false once the object is freed; reaching through a
// dead handle throws MissingObjectError naming the type. Copying is cheap (one shared count).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : slot_(object ? static_cast<const Object*>(object)->slot() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr when it is gone.
    T* Get() const {
        if (!slot_ || !slot_->object) {
            return nullptr;
        }
        return static_cast<T*>(slot_->object);
    }
    // The object; throws MissingObjectError when it is gone (or was never set).
    T* Checked() const {
        T* object = Get();
        if (!object) {
            throw MissingObjectError(TypeName<T>());
        }
        return object;
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when this handle was set to an object at some point, alive or not.
    bool WasSet() const { return slot_ != nullptr; }
    void Reset() { slot_.reset(); }

    const std::shared_ptr<ObjectSlot>& slot() const { return slot_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectSlot> slot_;
};

// Safe test for a raw pointer that may point at an object pending destruction.
inline bool IsAlive(const Object* object) {
    return object != nullptr && !object->isDestroying();
}

}  // namespace Engine
