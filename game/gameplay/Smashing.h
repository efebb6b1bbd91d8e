#pragma once

// The classes of a rock level's smashing: the hammer, its drag, the rock holder's drift, the
// pieces and the tap-to-crack shells.
#include "game/gameplay/CrackFragment.h"
#include "game/gameplay/CrackObjectController.h"
#include "game/gameplay/EggController.h"
#include "game/gameplay/EggMovement.h"
#include "game/gameplay/HammerController.h"
#include "game/gameplay/HammerMovement.h"
#include "game/gameplay/RockController.h"
