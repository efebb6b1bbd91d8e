#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The readable (demangled, namespace-qualified) name of a type, for messages.
std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace Engine
