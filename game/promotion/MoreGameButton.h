#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/promotion/MoregameInfor.h"

namespace Engine {
class WebWorker;
}
namespace Engine::UI {
class Button;
class RawImage;
class Text;
}  // namespace Engine::UI

// Three promoted games from the operator's own list (ConfigData at `listAddress`, a setting):
// the featured one and two picked at random. Each slot shows the icon and name and opens the
// game's page in the store app. A list that fails to download or read leaves the slots empty.
class MoreGameButton : public Engine::Component {
public:
    static constexpr const char* kStoreAppPrefix = "market://details?id=";

    std::string listAddress;
    std::array<Engine::Ref<Engine::UI::RawImage>, 3> icons;
    std::array<Engine::Ref<Engine::UI::Text>, 3> names;
    std::array<Engine::Ref<Engine::UI::Button>, 3> buttons;

    // What each slot shows (for tests and QA).
    const std::array<MoreGameInfo, 3>& slots() const { return slots_; }
    bool filled() const { return filled_; }

    MoreGameButton();
    ~MoreGameButton() override;

protected:
    void Start() override;

private:
    void OnList(bool ok, const std::string& body, const std::string& error);
    void Fill(int slot, const MoreGameInfo& info);

    std::array<MoreGameInfo, 3> slots_;
    bool filled_ = false;
    std::unique_ptr<Engine::WebWorker> worker_;
};
