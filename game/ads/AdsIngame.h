#pragma once

#include "engine/Core/Component.h"

// An in-game advertising spot: hides its own object when it starts.
class AdsIngame : public Engine::Component {
public:
    bool useAdsIngame = true;  // not read

protected:
    void Start() override;
};
