#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "game/ads/HalvekSettings.h"

// The direct network's native ads: a loaded flag, their four unit ids and the settings. No
// behaviour (the game shows no native ads).
class NativeAdsDirect : public Engine::Component {
public:
    bool isLoaded = false;
    std::vector<std::string> nativeIDs = std::vector<std::string>(4);
    std::shared_ptr<const HalvekSettings> halvekSettings;
};
