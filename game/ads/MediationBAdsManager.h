#pragma once

#include "game/ads/AdsManager.h"

// The adapter of mediation platform B: the base rules only (pacing, and "no ad" answers).
class MediationBAdsManager final : public AdsManager {};
