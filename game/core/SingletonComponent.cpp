#include "game/core/SingletonComponent.h"

namespace Halvek::Detail {

std::string ShortTypeName(const std::string& qualified) {
    // Only the namespaces before the type's own name are dropped (not those of template arguments).
    const std::size_t templateStart = qualified.find('<');
    const std::string_view head = std::string_view(qualified).substr(0, templateStart);
    const std::size_t separator = head.rfind("::");
    return separator == std::string_view::npos ? qualified : qualified.substr(separator + 2);
}

}  // namespace Halvek::Detail
