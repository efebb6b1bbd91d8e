#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Easing/Ease.h"

namespace Engine {
class Animator;
namespace UI {
class RectTransform;
}
}  // namespace Engine

// Drives a popup's opening and closing clips through its animator's two bool parameters, blocks
// taps while a clip runs, and reports the start and end of each clip. The clips raise
// StartEventAnimOpenPopup / EndEventAnimOpenPopup and StartEventAnimClosePopup /
// EndEventAnimClosePopup; the handlers are registered on the animator when this wakes.
// Main thread only.
class PopupAnimatorController : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string openBool = "open";
    std::string closeBool = "close";
    // A full-screen object that swallows taps; active only while a clip runs.
    Engine::Ref<Engine::GameObject> blockClickObj;
    // The popup's content panel (Shake moves it).
    Engine::Ref<Engine::UI::RectTransform> mainContentRect;

    Engine::Action eventStartAnimOpenPopup;
    Engine::Action eventEndAnimOpenPopup;
    Engine::Action eventStartAnimClosePopup;
    Engine::Action eventEndAnimClosePopup;

    // Resets the machine to its default pose at time 0, then plays the opening clip.
    void OpenAnimator();
    // Resets the machine to its default pose at time 0, then plays the closing clip.
    void CloseAnimator();
    // Closes a popup once: nothing while `closing` is set; otherwise sets it and plays `popup`'s
    // closing clip, or, without a controller, calls `closed` at once.
    static void CloseOnce(PopupAnimatorController* popup, bool& closing,
                          const Engine::Action& closed);

    void StartEventAnimOpenPopup();
    void EndEventAnimOpenPopup();
    void StartEventAnimClosePopup();
    void EndEventAnimClosePopup();

    void SetEventStartAnimOpenPopup(Engine::Action callback);
    void SetEventEndAnimOpenPopup(Engine::Action callback);
    void SetEventStartAnimClosePopup(Engine::Action callback);
    void SetEventEndAnimClosePopup(Engine::Action callback);
    void SetEnableAnimator(bool value);

    // Puts the content panel at (0,0) and shakes its anchored position for `duration` seconds
    // (under reduced motion it only stops there).
    void Shake(float duration, glm::vec2 strength, int vibratio, float randomness,
               Engine::Ease easeMove);

    // The two parameters (false when the animator is missing).
    bool isOpen() const;
    bool isClosing() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetParameters(bool open, bool close);
    void ResetMachine();
    static void Call(const Engine::Action& callback);
};
