#pragma once

#include <array>

#include "engine/Core/Ref.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class RectTransform;
}  // namespace UI
}  // namespace Engine

class PopupAnimatorController;

// A short break inside a level, before an in-level ad: the item in its preview exactly as washed
// so far (the washed item's current vertex colours on its dirty look) beside a medium-rectangle
// ad; "CONTINUE" closes it, and its close asks for an interstitial (play resumes whatever it
// does). Registry name BreakAdsPopup, no arguments. Main thread only.
class BreakAdsPopup : public Halvek::UIManager::SingletonUI<BreakAdsPopup> {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::RectTransform> itemPos;
    Engine::Ref<Engine::UI::Button> btnContinue;
    // The star row, and its three lit stars (the level screen's row tells the level flow of each
    // new star; this one only shows them).
    Engine::Ref<Engine::GameObject> starObject;
    std::array<Engine::Ref<Engine::GameObject>, 3> litStars;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    float itemPreviewSize = 450.0f;  // interface units

    // The preview made for this break (its model under it).
    Engine::Ref<Engine::GameObject> itemPreview;

    void Init(const Halvek::UIManager::UIArgs& args) override;
    // The star row with the stars earned so far (the opening clip calls it).
    void ShowItem();
    void ContinueClick();
    void EventEndAnimClosePopup();

protected:
    void Awake() override;

private:
    void MakePreview();

    bool closing_ = false;
};
