#pragma once

#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

// Settings shared by an element and everything under it: an alpha that multiplies the drawn
// colours, whether its selectables take input, and whether its elements can be hit by the
// pointer. Nested groups combine (alpha multiplies, the flags must all allow) unless a group
// ignores its parents. A disabled group has no effect.
class CanvasGroup : public UiBehaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
