#pragma once

#include "engine/Core/Component.h"

// The in-game advertising service; it does nothing when it starts.
class InGameAdsManager : public Engine::Component {};
