#pragma once

#include <functional>
#include <memory>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/promotion/MoregameInfor.h"

namespace Engine {
class Texture;
}
namespace Engine::UI {
class Button;
class RawImage;
}  // namespace Engine::UI

// The full-screen promotion of one game: its picture in the portrait or landscape layout, a
// download button that opens the game's link, and a close button that appears after 3 s.
class MoreGameFullManager : public Engine::Component {
public:
    static constexpr double kCloseDelaySeconds = 3.0;  // real time

    MoregameInfor Infor;
    Engine::Ref<Engine::UI::RawImage> ImgLandscape;
    Engine::Ref<Engine::UI::RawImage> ImgPortrait;
    Engine::Ref<Engine::UI::Button> closeBtn;
    Engine::Ref<Engine::UI::Button> downloadBtn;
    std::function<void(bool)> moreGameCallBack;
    Engine::Ref<Engine::GameObject> landscapeContent;
    Engine::Ref<Engine::GameObject> portraitContent;

    // Shows `picture` in the portrait layout when asked and the screen is not wider than tall,
    // else in the landscape one; `forceFirstTime` sets normal speed first.
    void ShowMoregame(std::shared_ptr<Engine::Texture> picture, std::function<void(bool)> callback,
                      bool forceFirstTime, bool isPortrait);
    // Answers the callback with true and removes the panel.
    void Close();
    // Opens the game's link.
    void Download();
    bool portraitShown() const { return portraitShown_; }

protected:
    void Awake() override;

private:
    Engine::Routine ShowCloseLater();
    bool portraitShown_ = false;
};
