/*
 * Keeps one counter shared by all interface components, starting at 1.
 */
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {
namespace {
std::uint64_t version = 1;
}

std::uint64_t UiBehaviour::structureVersion() {
    return version;
}

void UiBehaviour::MarkStructureChanged() {
    ++version;
}

}  // namespace Engine::UI
