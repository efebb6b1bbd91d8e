#include "game/config/RemoteRecords.h"

#include <fmt/core.h>

namespace Halvek::RemoteService {

void SkinConfig::OnAfterDeserialize() const {
    if (Cost.size() != ListTotalSkin.size() || TypeSkinResource.size() != ListTotalSkin.size()) {
        throw Engine::Json::Error(
            fmt::format("ListTotalSkin, Cost and TypeSkinResource differ in length ({}, {}, {})",
                        ListTotalSkin.size(), Cost.size(), TypeSkinResource.size()));
    }
}

}  // namespace Halvek::RemoteService
