#include "app/AutoplayHome.h"

#include <cstdio>
#include <optional>

#include "app/UiTargets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/UI/Button.h"
#include "game/Canvas/CanvasManager.h"
#include "game/home/HomeMenuBase.h"

namespace Shinebox {
namespace {

// Frames a screen is left to open (its clip, its buttons' delays) before the bot presses.
constexpr long kSettle = 36;

// True when a popup (any screen above the menus) is shown.
bool PopupShown() {
    auto* registry = Halvek::UIManager::CanvasManager::TryInstance();
    return registry && (registry->IsHaveUIShowing(eUIType::Popup) ||
                        registry->IsHaveUIShowing(eUIType::AlwaysOnTop));
}

}  // namespace

HomeBot::HomeBot(std::uint32_t seed, Finger finger) : random_(seed), finger_(std::move(finger)) {}

bool HomeBot::Step(long frame) {
    if (PopupShown()) {
        screen_ = nullptr;
        return false;
    }
    return PressHomeMenu(frame);
}

bool HomeBot::PressHomeMenu(long frame) {
    HomeMenuBase* menu = HomeMenuBase::IsInstanceValid() ? HomeMenuBase::Instance() : nullptr;
    if (!menu || !menu->isShowing()) {
        return false;
    }
    if (screen_ != menu) {
        screen_ = menu;
        seen_ = frame;
    }
    if (frame - seen_ < kSettle) {
        finger_.release();
        return true;
    }
    Engine::UI::Button* play = menu->playBtn.Get();
    if (play && Press(play->gameObject(), "HomeMenu: pressing PLAY")) {
        seen_ = frame;  // give it time to close
    }
    return true;
}

bool HomeBot::Press(Engine::GameObject* element, const std::string& what) {
    const std::optional<glm::vec2> point = PressPointOf(element);
    if (!point) {
        return false;
    }
    std::printf("autoplay: %s\n", what.c_str());
    finger_.click(*point);
    return true;
}

}  // namespace Shinebox
