#pragma once

#include <memory>
#include <string_view>

struct HalvekSettings;
class API;

namespace Engine {
class Transform;
}

namespace Content {

// The text of content/ads/HalvekSettings.json, built into the program.
std::string_view HalvekSettingsText();
// The settings asset read from that text (fresh settings, with an error logged, if it does not
// parse).
std::shared_ptr<const HalvekSettings> LoadHalvekSettings();

// Registers the settings asset ("HalvekSettings") and the simulated ads' templates
// ("FullScreenAdsFake", "BannerAdsFake").
void RegisterAdsContent();

// Adds the ads facade to the scene being built: the "API" object with the canvas the simulated
// ads go under and the loading overlay, the adapters and the time manager the simulated ads
// freeze the game through. The simulated ads and the overlay are drawn on the facade's own
// canvas, above every screen. With the simulated ads (the desktop default) the main adapter is
// the base one; with --ads=device the network adapters are wired (WireNetworkAdapters).
void BuildAdsServices(Engine::Transform* parent = nullptr);

// Wires the network adapters as the settings' mediationType asks: the mediation platform's as
// the main adapter with the direct network's beside it (or the direct one alone), and the
// app-open ads when the settings use them.
void WireNetworkAdapters(API& api, Engine::Transform* parent = nullptr);

}  // namespace Content
