#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Core/MissingObjectError.h"
#include "engine/Core/Object.h"
#include "engine/Core/TypeName.h"

namespace Engine {

namespace detail {
std::uint64_t NextCallbackId();
}

template <class Signature>
class Callback;

// A single callback. Two callbacks bound to the same (target, method) pair compare equal, so a
// listener can be removed with the same pair it was added with. When the target is a world object
// that has been destroyed, invoking the callback throws MissingObjectError. Callbacks made from a
// plain function object compare equal only to copies of themselves.
template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // From any function object or lambda (identity equality).
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_r_v<R, F&, Args...>)
        Callback(F function)
        : invoke_(std::move(function)), id_(detail::NextCallbackId()) {}

    // Bound to a method of `target`: equal to every other binding of the same target and method.
    template <class T, class C, class M>
    requires std::is_base_of_v<C, T>
    static Callback Bind(T* target, M C::*method) {
        Callback callback;
        callback.invoke_ = [target, method](Args... args) -> R {
            return std::invoke(method, target, std::forward<Args>(args)...);
        };
        callback.SetTarget(target);
        static_assert(sizeof(method) <= kMethodKeySize, "method pointer too large");
        std::memcpy(callback.methodKey_.data(), &method, sizeof(method));
        callback.methodKeySize_ = sizeof(method);
        callback.methodType_ = &typeid(M C::*);
        return callback;
    }

    // A function object that belongs to `target`: checked for liveness like a bound method, equal
    // only to copies of itself.
    template <class T, class F>
    static Callback WithTarget(T* target, F function) {
        Callback callback(std::move(function));
        callback.SetTarget(target);
        return callback;
    }

    R operator()(Args... args) const {
        if (!invoke_) {
            throw std::bad_function_call();
        }
        if (targetSlot_ && !targetSlot_->object) {
            throw MissingObjectError(targetTypeName_ ? *targetTypeName_ : std::string("Object"));
        }
        return invoke_(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return static_cast<bool>(invoke_); }

    // The target's liveness: true for callbacks without a world-object target.
    bool IsTargetAlive() const { return !targetSlot_ || targetSlot_->object != nullptr; }
    bool HasTarget() const { return targetPtr_ != nullptr; }
    const void* target() const { return targetPtr_; }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (!a.invoke_ || !b.invoke_) {
            return !a.invoke_ && !b.invoke_;
        }
        if (a.methodKeySize_ != 0 || b.methodKeySize_ != 0) {
            return a.targetPtr_ == b.targetPtr_ && a.methodKeySize_ == b.methodKeySize_ &&
                   a.methodType_ && b.methodType_ && *a.methodType_ == *b.methodType_ &&
                   std::memcmp(a.methodKey_.data(), b.methodKey_.data(), a.methodKeySize_) == 0;
        }
        return a.id_ == b.id_;
    }

private:
    static constexpr std::size_t kMethodKeySize = 2 * sizeof(void*) + sizeof(std::ptrdiff_t);

    template <class T>
    void SetTarget(T* target) {
        targetPtr_ = static_cast<const void*>(target);
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                targetSlot_ = static_cast<const Object*>(target)->slot();
                targetTypeName_ = std::make_shared<const std::string>(TypeName<T>());
            }
        }
    }

    std::function<R(Args...)> invoke_;
    const void* targetPtr_ = nullptr;
    std::shared_ptr<ObjectSlot> targetSlot_;
    std::shared_ptr<const std::string> targetTypeName_;
    std::array<unsigned char, kMethodKeySize> methodKey_{};
    std::size_t methodKeySize_ = 0;
    const std::type_info* methodType_ = nullptr;
    std::uint64_t id_ = 0;
};

// A multicast notification: listeners are called in the order they were added. Invoke walks a
// snapshot, so listeners added or removed during a call take effect from the next call. An
// exception from a listener propagates and skips the listeners after it.
template <class... Args>
class Event {
public:
    using Listener = Callback<void(Args...)>;

    void Add(Listener listener) {
        if (listener) {
            listeners_.push_back(std::move(listener));
        }
    }
    // Removes the most recently added equal listener; returns whether one was found.
    bool Remove(const Listener& listener) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (*it == listener) {
                listeners_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }
    Event& operator-=(const Listener& listener) {
        Remove(listener);
        return *this;
    }
    bool Contains(const Listener& listener) const {
        return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
    }
    void Clear() { listeners_.clear(); }
    std::size_t count() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) {
            listener(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    std::vector<Listener> listeners_;
};

// A parameterless action, the common case.
using Action = Callback<void()>;

}  // namespace Engine
