/*
 * Keeps submitted draw lists in one process-wide vector. Only pointers are stored, so a list must
 * stay alive until the queue is cleared.
 */
#include "engine/Render/UiDrawList.h"

namespace Engine {
namespace {
std::vector<const UiDrawList*>& Lists() {
    static std::vector<const UiDrawList*> lists;
    return lists;
}
}  // namespace

void UiDrawQueue::Submit(const UiDrawList* list) {
    Lists().push_back(list);
}
const std::vector<const UiDrawList*>& UiDrawQueue::lists() {
    return Lists();
}
void UiDrawQueue::Clear() {
    Lists().clear();
}

}  // namespace Engine
