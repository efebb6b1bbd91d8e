/*
 * Shows one of a tab's two looks and hides the other; no flag is kept, so IsSelected answers from
 * selectedObj's own active state.
 */
#include "game/rewards/TabObjectUI.h"

#include "engine/Core/GameObject.h"

void TabObjectUI::Select() {
    if (selectedObj) {
        selectedObj->SetActive(true);
    }
    if (unselectedObj) {
        unselectedObj->SetActive(false);
    }
}

void TabObjectUI::UnSelect() {
    if (selectedObj) {
        selectedObj->SetActive(false);
    }
    if (unselectedObj) {
        unselectedObj->SetActive(true);
    }
}

bool TabObjectUI::IsSelected() const {
    return selectedObj && selectedObj->activeSelf();
}
