#pragma once

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;

// The collection screen over the rooms (CollectionPopup), opened with one boolean: true after a
// won level (the next-level button comes after 3 s, no way back but on), false when browsing
// (the switch between the room and its cabinets, the room picker, the close button). Each
// opening makes the newest room the current theme. Main thread only.
class CollectionPopup : public Halvek::UIManager::SingletonUI<CollectionPopup> {
public:
    // Seconds after a won level before the next-level button shows.
    static constexpr float kNextLevelDelay = 3.0f;

    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> viewRoomButton;
    Engine::Ref<Engine::UI::Button> nextLevelButton;
    Engine::Ref<Engine::UI::Button> selectRoomButton;
    Engine::Ref<CurrencyManager> currency;
    Engine::Ref<Engine::UI::Text> viewBtnTxt;
    Engine::Ref<Engine::GameObject> decorTut;
    Engine::Ref<Engine::GameObject> blockClick;
    bool showAnimHome = false;

    // The camera is on the cabinets after the player switched to them.
    bool IsViewRoom() const { return isViewRoom; }

    void Init(const Halvek::UIManager::UIArgs& args) override;
    // The room/cabinet switch.
    void ViewRoomClick();
    // Close and next level: back to the home menu.
    void LeaveClick();
    void SelectRoomClick();
    void HideDecorTut();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowNextLater();
    void SetSwitching(bool moving);
    bool isViewRoom = false;
};
