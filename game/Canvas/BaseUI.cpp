/*
 * Gives screens an Init that ignores its arguments and a Pop that does nothing when no
 * CanvasManager exists.
 */
#include "game/Canvas/BaseUI.h"

#include "game/Canvas/CanvasManager.h"

namespace Halvek::UIManager {

void BaseUI::Init(const UIArgs& /*args*/) {}

void BaseUI::Pop() {
    if (CanvasManager* manager = CanvasManager::Instance()) {
        manager->Pop(this);
    }
}

bool BaseUI::isShowing() const {
    return gameObject()->activeSelf();
}

}  // namespace Halvek::UIManager
