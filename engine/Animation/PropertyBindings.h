#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Animation/AnimationValue.h"
#include "engine/Core/GameObject.h"

namespace Engine {

class Object;

// How clips reach one animatable property by name ("Transform.localPosition", "Image.color",
// "CanvasGroup.alpha"): which component of an object holds it, and its getter and setter.
struct PropertyBinding {
    std::string name;
    std::size_t valueIndex = 0;  // the AnimationValue alternative it takes
    // The object holding the property on `object` (a component of it, or the object itself);
    // nullptr when it has none.
    std::function<Object*(GameObject& object)> find;
    std::function<AnimationValue(Object& holder)> get;
    std::function<void(Object& holder, const AnimationValue& value)> set;
};

// The process-wide registry of animatable properties, so the animator needs to know no component
// type. Transform's local position, rotation (quat), Euler angles and scale and GameObject's
// active flag are built in; other modules register theirs at start-up, before animators bind,
// e.g. PropertyBindings::Register("CanvasGroup.alpha", &CanvasGroup::alpha,
// &CanvasGroup::SetAlpha). Registering a name again replaces it. Main thread only.
class PropertyBindings {
public:
    // C is the holding component type (or GameObject); V an AnimationValue alternative.
    template <class C, class V>
    static void Register(std::string name, std::function<V(const C&)> get,
                         std::function<void(C&, const V&)> set) {
        static_assert(std::is_base_of_v<Object, C>, "properties live on objects");
        PropertyBinding binding;
        binding.name = name;
        binding.valueIndex = AnimationValueIndex<V>();
        binding.find = [](GameObject& object) -> Object* {
            if constexpr (std::is_same_v<C, GameObject>) {
                return &object;
            } else {
                return object.GetComponent<C>();
            }
        };
        binding.get = [get = std::move(get)](Object& holder) -> AnimationValue {
            return get(static_cast<const C&>(holder));
        };
        binding.set = [set = std::move(set)](Object& holder, const AnimationValue& value) {
            if (const V* typed = std::get_if<V>(&value)) {
                set(static_cast<C&>(holder), *typed);
            }
        };
        Add(std::move(binding));
    }

    // From a getter and setter method pair.
    template <class C, class G, class S>
    static void Register(std::string name, G (C::*getter)() const, void (C::*setter)(S)) {
        using V = std::decay_t<G>;
        static_assert(std::is_same_v<V, std::decay_t<S>>, "getter and setter types differ");
        Register<C, V>(
            std::move(name), [getter](const C& c) -> V { return (c.*getter)(); },
            [setter](C& c, const V& v) { (c.*setter)(v); });
    }

    // The binding named `name`, or nullptr.
    static const PropertyBinding* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void Add(PropertyBinding binding);
};

}  // namespace Engine
