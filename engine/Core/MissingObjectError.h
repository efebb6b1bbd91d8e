#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Thrown when code reaches an engine object through a handle after the object was destroyed.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& typeName)
        : std::runtime_error("The object of type '" + typeName +
                             "' has been destroyed but you are still trying to access it."),
          typeName_(typeName) {}
    const std::string& typeName() const { return typeName_; }

private:
    std::string typeName_;
};

}  // namespace Engine
