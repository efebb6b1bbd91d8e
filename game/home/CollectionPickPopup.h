#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class ScrollPager;
class Text;
}  // namespace UI
}  // namespace Engine

class PopupAnimatorController;

// The room picker (CollectionPickPopup): one page per room; rooms past CabinetCollectionCount
// are shown locked and cannot be chosen. SELECT makes the room on the page the current theme;
// the camera then jumps to that room's view (cabinets or room, as the collection screen was).
// Main thread only.
class CollectionPickPopup : public Halvek::UIManager::SingletonUI<CollectionPickPopup> {
public:
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    Engine::Ref<Engine::UI::ScrollPager> scroll;
    Engine::Ref<Engine::UI::Button> selectRoomButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    std::vector<Engine::Ref<Engine::GameObject>> listLockRoom;  // one per room, in room order
    Engine::Ref<Engine::UI::Text> roomNameTxt;
    int currRoomId = 1;  // 1-based

    void Init(const Halvek::UIManager::UIArgs& args) override;
    // The pager settled on room `roomId` (1-based).
    void SetRoomPage(int roomId);
    void SelectClick();
    void CloseClick();

protected:
    void Awake() override;
    void Start() override;

private:
    void EventEndAnimClosePopup();
    void OnPageSettled(int page);
    Engine::Routine GlideAtEndOfFrame();
    bool closing_ = false;
};
