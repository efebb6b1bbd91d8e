#pragma once

#include <memory>

namespace Engine {
struct Prefab;
}

namespace Content {

// Where the home screen's template is registered.
inline constexpr const char* kHomeMenuPath = "UI/HomeMenu";

// The home screen (HomeMenu) on the 1080 x 1920 canvas: the currency bar along the top, the
// level on a ribbon under it, the wheel (with its badge), the skin shop and settings down the
// left, the collection on the right, a big pulsing PLAY at the bottom, the testers' level field
// behind a small button (shown when the remote switch is on); the shared popup clips.
std::shared_ptr<Engine::Prefab> MakeHomeMenuTemplate();

}  // namespace Content
